/*
 * Builds the main settings list: tiles that open other pages, controls for two preferences, and a
 * node tile that shows how the active node is doing. A change of theme or notify switch copies the
 * current preferences, alters one value and hands the copy to storePreferences(). The provider's
 * listener then brings the controls into line, and a failed write resets them from the provider's
 * state. The status functions put a node's condition into words, with a shorter form for the
 * tile's subtitle.
 */
#include "presentation/screens/settings/settings_screen.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/detached_task.h"
#include "core/errors.h"
#include "core/log_categories.h"
#include "core/network/node_manager.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/settings/settings_tile.h"
#include "presentation/widgets/notice.h"
#include "presentation/widgets/toggle_switch.h"
#include "state/providers/node_provider.h"
#include "state/providers/preferences_provider.h"

namespace lirma {

namespace {

// Free functions have no tr(), so the translation context of the class is named by hand.
QString latencyText(std::int64_t ms) {
    return QCoreApplication::translate("lirma::SettingsScreen", "%1ms").arg(ms);
}

// How far a lagging node is behind: the count when it is far behind, else that it lags (its
// height stands still while the others move).
QString lagText(const NodeModel& node) {
    // Exactly kLagBlocks behind still reads "Lagging"; one block more gives the count.
    if (node.blocksBehind() <= NodeManager::kLagBlocks) {
        return QCoreApplication::translate("lirma::SettingsScreen", "Lagging");
    }
    // The plural form takes an int, so the 64-bit count is capped before it is narrowed:
    // 5,000,000,000 blocks show as 1,000,000,000.
    const int behind = static_cast<int>(std::min<std::int64_t>(node.blocksBehind(), 1'000'000'000));
    return QCoreApplication::translate("lirma::SettingsScreen", "%n blocks behind", "", behind);
}

}  // namespace

// The order decides: lag comes before health, so an online node that is both shows its lag and not
// its latency. A healthy node that is not lagging, with a latency of 42, gives "42ms". A running
// check is not looked at here.
QString nodeStatusPart(const NodeModel& node) {
    if (node.isLagging() && node.isOnline()) return lagText(node);
    if (node.isHealthy()) return latencyText(node.latencyMs());
    if (node.isOnline()) return QCoreApplication::translate("lirma::SettingsScreen", "not synced");
    return QCoreApplication::translate("lirma::SettingsScreen", "offline");
}

// A running check hides any earlier result, so it is tested first. The rest follows the order of
// nodeStatusPart(), except that the last online case is split into syncing and not synced.
QString nodeStatusLine(const NodeModel& node) {
    if (node.isChecking())
        return QCoreApplication::translate("lirma::SettingsScreen", "Checking...");
    if (node.isLagging() && node.isOnline()) return lagText(node);
    if (node.isHealthy()) return latencyText(node.latencyMs());
    if (node.isOnline()) {
        return node.isSyncing()
                   ? QCoreApplication::translate("lirma::SettingsScreen", "Syncing...")
                   : QCoreApplication::translate("lirma::SettingsScreen", "Not synced");
    }
    return QCoreApplication::translate("lirma::SettingsScreen", "Offline");
}

void SettingsScreen::showPreferences(const Preferences& preferences) {
    // The theme is found by the number in the item data; a number without an entry gives -1, which
    // leaves nothing selected. setCurrentIndex does not emit activated, so showing a preference
    // does not store it again.
    theme_->setCurrentIndex(theme_->findData(int(preferences.theme)));
    notify_->setChecked(preferences.notifyOnReceive);
}

// next is taken by value because the coroutine may run on after the handler that built it has
// returned. On success nothing is drawn here, since the listener set up in the constructor shows
// the change.
QCoro::Task<> SettingsScreen::storePreferences(Preferences next) {
    QPointer<SettingsScreen> self(this);
    auto preferences = env_.container->read(preferencesProvider);
    try {
        co_await preferences->update(next);
    } catch (...) {
        const std::string text = errorText(std::current_exception());
        qCWarning(lcUi) << "preference not stored:" << text.c_str();
        if (!self) co_return;
        // The controls go back to what is stored.
        showPreferences(preferences->state());
        showNotice(this, tr("Setting not saved: %1").arg(QString::fromStdString(text)));
    }
}

SettingsScreen::SettingsScreen(ScreenEnv& env) : env_(env) {
    setObjectName("SettingsScreen");
    setTitle(tr("Settings"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::home.pattern)); });
    QVBoxLayout* column = setScrollingColumn(16);
    column->setSpacing(4);

    nodes_ = new SettingsTile(Icon::Server, tr("Node Settings"));
    nodes_->setObjectName("nodeSettingsTile");
    nodes_->setTrailingIcon(Icon::ChevronRight);
    nodes_->setAction([this] { env_.router->push(routes::settingsNodes); });
    column->addWidget(nodes_);

    auto* security = new SettingsTile(Icon::Shield, tr("Security"), tr("PIN & biometrics"));
    security->setObjectName("securityTile");
    security->setTrailingIcon(Icon::ChevronRight);
    security->setAction([this] { env_.router->push(routes::settingsSecurity); });
    column->addWidget(security);

    auto* book = new SettingsTile(Icon::Send, tr("Address Book"), tr("Saved recipients"));
    book->setObjectName("addressBookTile");
    book->setTrailingIcon(Icon::ChevronRight);
    book->setAction([this] { env_.router->push(routes::settingsAddressBook); });
    column->addWidget(book);

    // The look, and the notice when funds arrive: preferences of this computer.
    auto* theme = new SettingsTile(Icon::Star, tr("Theme"));
    theme->setObjectName("themeTile");
    theme_ = new QComboBox(theme);
    theme_->setObjectName("themeChoice");
    theme_->setAccessibleName(tr("Theme"));
    theme_->addItem(tr("System"), int(ThemeChoice::System));
    theme_->addItem(tr("Light"), int(ThemeChoice::Light));
    theme_->addItem(tr("Dark"), int(ThemeChoice::Dark));
    theme->addTrailing(theme_);
    column->addWidget(theme);
    connect(theme_, &QComboBox::activated, this, [this](int index) {
        // Read at the moment of the choice and not when the page was built, so that a notify
        // setting changed in between is not overwritten by an old copy.
        Preferences next = env_.container->read(preferencesProvider)->state();
        next.theme = ThemeChoice(theme_->itemData(index).toInt());
        startDetached(this, storePreferences(next), "preferences");
    });

    auto* notify = new SettingsTile(Icon::ArrowDown, tr("Notify when funds arrive"));
    notify->setObjectName("notifyTile");
    notify_ = new ToggleSwitch(notify);
    notify_->setObjectName("notifySwitch");
    notify_->setAccessibleName(tr("Notify when funds arrive"));
    notify->addTrailing(notify_);
    column->addWidget(notify);
    // The switch keeps its new position while the write runs; a failure puts it back through
    // showPreferences().
    connect(notify_, &ToggleSwitch::clicked, this, [this](bool on) {
        Preferences next = env_.container->read(preferencesProvider)->state();
        next.notifyOnReceive = on;
        startDetached(this, storePreferences(next), "preferences");
    });
    // Placed after both controls are made, because showPreferences() writes to theme_ and notify_.
    preferencesSub_ = env_.container->listen(
        preferencesProvider,
        [this](const Preferences& preferences) { showPreferences(preferences); });
    showPreferences(env_.container->read(preferencesProvider)->state());

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setProperty("divider", "true");
    column->addWidget(line);

    auto* terms = new SettingsTile(Icon::Link, tr("Terms of Use"));
    terms->setObjectName("termsTile");
    terms->setAction([this] { env_.openWebPage("/terms/"); });
    column->addWidget(terms);
    auto* privacy = new SettingsTile(Icon::Link, tr("Privacy Policy"));
    privacy->setObjectName("privacyTile");
    privacy->setAction([this] { env_.openWebPage("/privacy/"); });
    column->addWidget(privacy);
    column->addStretch(1);

    nodesSub_ = env_.container->listen(nodesProvider, [this](const NodeState& state) {
        // Without an active node the subtitle is emptied, which also hides its line in the tile.
        // Otherwise a healthy node labelled "Main" with a latency of 42 and no lag reads "Main
        // (42ms)".
        if (!state.activeNode) {
            nodes_->setSubtitle({});
            return;
        }
        nodes_->setSubtitle(QString::fromStdString(state.activeNode->label()) + " (" +
                            nodeStatusPart(*state.activeNode) + ")");
    });
}

}  // namespace lirma
