/*
 * Lists the known nodes with their state and lets the user activate, delete or add one. Data runs
 * in one direction: nodesProvider delivers a NodeState, show() turns it into NodeRow records, and
 * the list model has nodeRow() build a widget for a record. The buttons do not change the list
 * themselves; they call the notifier, and the change comes back as a new state. Rows address nodes
 * by position, so the records must keep the order of state.nodes.
 */
#include "presentation/screens/settings/node_settings_screen.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/detached_task.h"
#include "core/network/node_url.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/settings/settings_screen.h"
#include "presentation/screens/settings/settings_tile.h"
#include "presentation/theme.h"
#include "presentation/widgets/dialogs.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/model_row_column.h"
#include "presentation/widgets/spinner.h"
#include "presentation/widgets/toggle_switch.h"
#include "state/providers/node_provider.h"

namespace lirma {

namespace {

// Status colours that read the same in both themes.
const QColor kHealthy(0x4C, 0xAF, 0x50);
// For a node that is online but does not count as healthy.
const QColor kLagging(0xFF, 0x98, 0x00);
// For a node that is neither healthy nor online.
const QColor kOffline(0xF4, 0x43, 0x36);

}  // namespace

// The order matters: busy_ is placed next to refresh_ and needs its parent, the row column needs
// nodes_, and the subscription comes last because show() uses all three.
NodeSettingsScreen::NodeSettingsScreen(ScreenEnv& env) : env_(env) {
    setObjectName("NodeSettingsScreen");
    setTitle(tr("Node Settings"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::settings.pattern)); });

    refresh_ = addAction(
        Icon::Refresh, tr("Refresh Nodes"),
        [this] { env_.container->read(nodesProvider)->triggerHealthCheck(); },
        "refreshNodesButton");
    // While a scan or a check runs, a progress indicator takes the refresh control's place.
    busy_ = new Spinner(24, refresh_->parentWidget());
    busy_->setObjectName("nodesBusyIndicator");
    busy_->setToolTip(tr("Checking nodes"));
    // Both controls sit in the same layout and show() makes exactly one of them visible, so one
    // appears in the place of the other.
    refresh_->parentWidget()->layout()->addWidget(busy_);
    busy_->hide();

    QVBoxLayout* column = setScrollingColumn(16);
    column->setSpacing(4);
    // The model is given the URL as the key of a record, the same value by which show() recognises
    // the active node.
    nodes_ = new RecordListModel<NodeRow>([](const NodeRow& row) { return row.node.url(); }, this);
    auto* listBox = new ModelRowColumn(nodes_, [this](int index) { return nodeRow(index); });
    listBox->setSpacing(4);
    column->addWidget(listBox);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setProperty("divider", "true");
    column->addWidget(line);
    auto* add = new SettingsTile(Icon::Plus, tr("Add Node"));
    add->setObjectName("addNodeTile");
    // addNode() is a coroutine that waits for the dialog, so the click starts it detached and
    // returns at once.
    add->setAction([this] { startDetached(this, addNode(), "node add"); });
    column->addWidget(add);
    column->addStretch(1);

    nodesSub_ =
        env_.container->listen(nodesProvider, [this](const NodeState& state) { show(state); });
}

// Puts everything a row needs into its record, including flags that depend on the whole list, so
// that nodeRow() does not have to look at the state again.
void NodeSettingsScreen::show(const NodeState& state) {
    bool busy = state.isScanning;
    // One node being checked is enough: with isScanning false and one of three nodes checking,
    // busy is true and the refresh button is hidden.
    for (const NodeModel& node : state.nodes) busy = busy || node.isChecking();
    refresh_->setVisible(!busy);
    busy_->setVisible(busy);

    auto notifier = env_.container->read(nodesProvider);
    std::vector<NodeRow> rows;
    for (const NodeModel& node : state.nodes) {
        NodeRow row{.node = node};
        // Nodes are compared by URL, since activeNode is held apart from the list. Without an
        // active node no row is marked.
        row.active = state.activeNode && state.activeNode->url() == node.url();
        row.unencrypted = notifier->needsUnencryptedNote(node);
        // The last node gets no delete button: with one node the flag is false, with two it is
        // true for both.
        row.removable = state.nodes.size() > 1;
        rows.push_back(std::move(row));
    }
    nodes_->setRecords(std::move(rows));
}

// Builds the widget for record i. The index ends up in the object names and in the calls to
// setActive() and removeNode(), so it must be the node's position in the notifier's list. The
// reference to the record is used only while building; the button handlers capture the index
// instead.
QWidget* NodeSettingsScreen::nodeRow(int i) {
    const ColorScheme& c = Theme::scheme();
    const NodeRow& shown = nodes_->record(i);
    const NodeModel& node = shown.node;
    const QString n = QString::number(i);
    const bool active = shown.active;
    auto* entry = new QFrame;
    entry->setObjectName("nodeRow_" + n);
    entry->setProperty("active", active);
    if (active) {
        setSurface(entry, {.fill = "primaryContainer", .radius = 12});
    }
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(16);
    // While a check runs its result is still open, so a spinner stands where the coloured dot
    // would be.
    if (node.isChecking()) {
        auto* spinner = new Spinner(16, entry);
        spinner->setObjectName("nodeChecking_" + n);
        row->addWidget(spinner);
    } else {
        auto* marker = new QLabel(entry);
        marker->setObjectName("nodeMarker_" + n);
        // Health is tested first, then being online: a node with isHealthy() false and isOnline()
        // true gets kLagging, and its "color" property reads "#ff9800".
        const QColor color = node.isHealthy() ? kHealthy : node.isOnline() ? kLagging : kOffline;
        marker->setProperty("color", color.name());
        marker->setPixmap(dotPixmap(color, 12));
        row->addWidget(marker);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(QString::fromStdString(node.label()), entry);
    title->setObjectName("nodeLabel_" + n);
    // Labels and URLs can be typed in by the user; plain text shows them as they are, without
    // reading markup in them.
    title->setTextFormat(Qt::PlainText);
    setTextStyle(title, TextStyle::BodyLarge);
    texts->addWidget(title);
    auto* url = new QLabel(QString::fromStdString(node.url()), entry);
    url->setObjectName("nodeUrl_" + n);
    url->setTextFormat(Qt::PlainText);
    setTextStyle(url, TextStyle::BodySmall, "muted");
    texts->addWidget(url);
    auto* status = new QLabel(nodeStatusLine(node), entry);
    status->setObjectName("nodeStatus_" + n);
    status->setTextFormat(Qt::PlainText);
    setTextStyle(status, TextStyle::BodySmall, "muted");
    texts->addWidget(status);
    if (shown.unencrypted) {
        auto* note = new QLabel(tr("unencrypted"), entry);
        note->setObjectName("nodeUnencrypted_" + n);
        note->setTextFormat(Qt::PlainText);
        note->setToolTip(tr("Requests to this node are sent without encryption"));
        // A tooltip needs a pointer resting on the label, so the accessible name carries the full
        // explanation for screen readers.
        note->setAccessibleName(
            tr("unencrypted: requests to this node are sent without "
               "encryption"));
        setTextStyle(note, TextStyle::BodySmall, "error");
        texts->addWidget(note);
    }
    row->addLayout(texts, 1);

    // The active node gets a chip in place of the button, so there is no way to activate it a
    // second time from here.
    if (active) {
        auto* chip = new QLabel(tr("Active"), entry);
        chip->setObjectName("activeChip_" + n);
        setSurface(chip, {.fill = "primary", .radius = 8});
        setTextColor(chip, "onPrimary");
        chip->setContentsMargins(14, 6, 14, 6);
        row->addWidget(chip, 0, Qt::AlignVCenter);
    } else {
        auto* makeActive = new QToolButton(entry);
        makeActive->setObjectName("makeActive_" + n);
        makeActive->setToolTip(tr("Make active"));
        makeActive->setAccessibleName(tr("Make active"));
        makeActive->setIcon(makeIcon(Icon::Success, &ColorScheme::onSurfaceVariant));
        makeActive->setCursor(Qt::PointingHandCursor);
        connect(makeActive, &QToolButton::clicked, this,
                [this, i] { env_.container->read(nodesProvider)->setActive(i); });
        row->addWidget(makeActive);
    }
    if (shown.removable) {
        auto* remove = new QToolButton(entry);
        remove->setObjectName("deleteNode_" + n);
        remove->setToolTip(tr("Delete"));
        remove->setAccessibleName(tr("Delete"));
        remove->setIcon(makeIcon(Icon::Trash, &ColorScheme::onSurfaceVariant));
        remove->setCursor(Qt::PointingHandCursor);
        connect(remove, &QToolButton::clicked, this,
                [this, i] { env_.container->read(nodesProvider)->removeNode(i); });
        row->addWidget(remove);
    }
    return entry;
}

// Builds the dialog, then suspends until it is closed. The adding itself happens in the button
// handler while the dialog is still open, because a refused URL must leave the typed values in
// place.
QCoro::Task<> NodeSettingsScreen::addNode() {
    auto nodes = env_.container->read(nodesProvider);
    auto* dialog = new AppDialog(this, tr("Add Node"));
    auto* urlLabel = new QLabel(tr("Node URL"), dialog);
    setTextStyle(urlLabel, TextStyle::LabelLarge, "muted");
    dialog->contentLayout()->addWidget(urlLabel);
    auto* url = new QLineEdit(dialog);
    url->setObjectName("nodeUrlField");
    url->setAccessibleName(tr("Node URL"));
    url->setPlaceholderText(QStringLiteral("https://node.example.com:8000"));
    urlLabel->setBuddy(url);
    dialog->contentLayout()->addWidget(url);
    auto* urlError = new QLabel(dialog);
    urlError->setObjectName("nodeUrlError");
    urlError->setTextFormat(Qt::PlainText);
    urlError->setWordWrap(true);
    setTextStyle(urlError, TextStyle::BodySmall, "error");
    urlError->hide();
    dialog->contentLayout()->addWidget(urlError);
    auto* labelLabel = new QLabel(tr("Label"), dialog);
    setTextStyle(labelLabel, TextStyle::LabelLarge, "muted");
    dialog->contentLayout()->addWidget(labelLabel);
    auto* label = new QLineEdit(dialog);
    label->setObjectName("nodeLabelField");
    label->setAccessibleName(tr("Label"));
    labelLabel->setBuddy(label);
    dialog->contentLayout()->addWidget(label);

    auto* proxyRow = new QHBoxLayout;
    auto* proxyTexts = new QVBoxLayout;
    proxyTexts->setSpacing(2);
    auto* proxyTitle = new QLabel(tr("Proxy Mode"), dialog);
    setTextStyle(proxyTitle, TextStyle::BodyLarge);
    proxyTexts->addWidget(proxyTitle);
    auto* proxyHint = new QLabel(QStringLiteral("/chain-api/ + /chain-rpc/"), dialog);
    setTextStyle(proxyHint, TextStyle::BodySmall, "muted");
    proxyTexts->addWidget(proxyHint);
    proxyRow->addLayout(proxyTexts, 1);
    auto* proxy = new ToggleSwitch(dialog);
    proxy->setObjectName("proxyModeSwitch");
    proxy->setAccessibleName(tr("Proxy Mode"));
    proxy->setChecked(true);
    proxyRow->addWidget(proxy);
    dialog->contentLayout()->addLayout(proxyRow);

    dialog->addButton("cancel", tr("Cancel"), AppDialog::Kind::Text);
    dialog->addButton("add", tr("Add"), AppDialog::Kind::Filled);
    // Without this, pressing "Add" would close the dialog before the URL had been judged. The
    // handler closes it with finishWith() once the node has been added.
    dialog->keepOpenOn("add");
    // The dialog is the context object, so the connection ends with it and the captured fields are
    // not used after they are gone. The notifier is captured by value and does not depend on this
    // function's locals.
    connect(dialog, &AppDialog::buttonPressed, dialog,
            [dialog, url, urlError, label, proxy, nodes](const QString& id) {
                if (id != "add") return;
                const QString address = url->text().trimmed();
                // A blank field keeps the dialog open and shows no message.
                if (address.isEmpty()) return;
                if (!isValidNodeUrl(address.toStdString())) {
                    urlError->setText(
                        tr("Enter a URL that starts with http:// or https:// and names a host"));
                    urlError->show();
                    // Set before the focus moves to the field, so that a screen reader can read
                    // the reason along with the field it lands on.
                    url->setAccessibleDescription(urlError->text());
                    url->setFocus();
                    return;
                }
                QString name = label->text().trimmed();
                // The label is optional: one that is empty or just spaces becomes "Custom Node",
                // while " Home " is stored as "Home".
                if (name.isEmpty()) name = tr("Custom Node");
                // The arguments go by position, so their order must match the NodeModel
                // constructor. URL, name and the proxy switch come from the form; the rest are the
                // same for each node added here.
                nodes->addNode(NodeModel(address.toStdString(), name.toStdString(),
                                         proxy->isChecked(), 0, false, "", false, false, false));
                dialog->finishWith("add");
            });
    url->setFocus();
    // The result is not needed, since "Add" has done its work by then and "Cancel" has nothing to
    // do.
    co_await dialog->run();
}

}  // namespace lirma
