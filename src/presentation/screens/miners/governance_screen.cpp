/*
 * Shows the governance proposals in three tabs fed by a single provider. Each state from the
 * provider reaches showState, which selects the loading, failure or list page and, when there is
 * data, splits it and refills all three lists. A list builds one card for each proposal, and a
 * card's click travels as a signal with the proposal id from card to list to screen, which opens
 * the proposal. Pull to refresh and the retry button both end in the same refresh method, and its
 * outcome comes back through the subscription.
 */
#include "presentation/screens/miners/governance_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextLayout>
#include <QVBoxLayout>

#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/screens/miners/miners_widgets.h"
#include "presentation/theme.h"
#include "presentation/widgets/responsive_center.h"
#include "presentation/widgets/spinner.h"
#include "state/providers/governance_provider.h"

namespace lirma {

namespace {

// A title of at most two lines; a longer one ends its second line in an ellipsis.
class TwoLineLabel : public QLabel {
public:
    TwoLineLabel(const QString& text, QWidget* parent) : QLabel(parent), full_(text) {
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        setToolTip(text);
        setText(text);
        // With an ignored width hint a long title cannot widen the card; the label takes the width
        // the row leaves it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // The complete title, whereas text() may hold the shortened form.
    QString fullText() const { return full_; }

protected:
    // The shortened text depends on the width, so it is worked out again from full_ on each
    // resize; a label that grows gets its words back. Setting the text only when it differs avoids
    // another layout pass for nothing.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        const QString shown = elided(width());
        if (shown != text()) setText(shown);
    }

private:
    // Breaks the full title at the given width and keeps it whole if two lines are enough.
    // Otherwise the first line stays and all the rest is shortened to the width of one line. If
    // the second line starts at index 30, the result is the first 30 characters followed by the
    // text from 30 on, cut with an ellipsis. Without a width yet, the full title is returned.
    QString elided(int width) const {
        if (width <= 0) return full_;
        const QFontMetrics metrics(font());
        QTextLayout layout(full_, font());
        layout.beginLayout();
        QTextLine first = layout.createLine();
        if (!first.isValid()) {
            layout.endLayout();
            return full_;
        }
        // A line's width decides where it ends, so it has to be set before the next line is
        // created.
        first.setLineWidth(width);
        QTextLine second = layout.createLine();
        if (!second.isValid()) {
            layout.endLayout();
            return full_;
        }
        second.setLineWidth(width);
        const int secondStart = second.textStart();
        // A third line is created only to learn whether text is left over.
        const bool more = layout.createLine().isValid();
        layout.endLayout();
        if (!more) return full_;
        return full_.left(secondStart) +
               metrics.elidedText(full_.mid(secondStart), Qt::ElideRight, width);
    }
    QString full_;
};

}  // namespace

// The card keeps only the id; the other values go into its labels once. A changed proposal
// therefore needs a new card, which setProposals makes.
ProposalCard::ProposalCard(const ProposalItem& proposal, const QDateTime& now, QWidget* parent)
    : ClickableFrame(parent), id_(QString::fromStdString(proposal.id)) {
    setObjectName("proposalCard_" + id_);
    connect(this, &ClickableFrame::activated, this, [this] { emit opened(id_); });
    setProperty("card", "true");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 12, 14);
    row->setSpacing(12);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* number = new QLabel("#" + id_, this);
    number->setObjectName("proposalNumber");
    number->setTextFormat(Qt::PlainText);
    QFont numberFont = Theme::font(TextStyle::BodySmall);
    numberFont.setWeight(QFont::Medium);
    number->setFont(numberFont);
    setStyleProperty(number, "tone", "muted");
    first->addWidget(number, 0, Qt::AlignTop);
    auto* title = new TwoLineLabel(QString::fromStdString(proposal.title), this);
    title->setObjectName("proposalTitle");
    QFont titleFont = Theme::font(TextStyle::TitleMedium);
    titleFont.setWeight(QFont::DemiBold);
    // Set before the card is laid out: the title is measured with the label's font, and that is
    // repeated only on a resize.
    title->setFont(titleFont);
    first->addWidget(title, 1);
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    second->addWidget(makeStatusChip(statusChip(proposal.status), this));
    const QString time = proposalTimeText(proposal.isVotingPeriod(), proposal.votingEndTime, now);
    // No label is added for an empty text, so the row has no blank gap after the chip.
    if (!time.isEmpty()) {
        auto* timeLabel = new QLabel(time, this);
        timeLabel->setObjectName("proposalTime");
        setTextStyle(timeLabel, TextStyle::BodySmall, "muted");
        second->addWidget(timeLabel);
    }
    // Takes the spare width, so the chip and the time stay together on the left.
    second->addStretch(1);
    column->addLayout(second);
    row->addLayout(column, 1);

    auto* arrow = new QLabel(this);
    arrow->setPixmap(iconPixmap(Icon::ChevronRight, 20, Theme::scheme().onSurfaceVariant));
    row->addWidget(arrow);
}

ProposalList::ProposalList(const QString& emptyText, Handler refresh, QWidget* parent)
    : RefreshableList(parent, 16), emptyText_(emptyText) {
    setMaxContentWidth(kWideContentWidth);
    setRefreshHandler(std::move(refresh));
}

// Replaces the whole content, without comparing old and new cards. An empty vector gives the
// placeholder with this list's own text.
void ProposalList::setProposals(const std::vector<ProposalItem>& proposals) {
    clear();
    QVBoxLayout* layout = contentLayout();
    if (proposals.empty()) {
        auto* empty = new QWidget;
        empty->setObjectName("emptyProposals");
        // The fixed height gives the two stretches room to centre the sign and the text.
        empty->setFixedHeight(300);
        auto* column = new QVBoxLayout(empty);
        column->addStretch(1);
        auto* mark = new QLabel(empty);
        mark->setAlignment(Qt::AlignCenter);
        QColor light = Theme::scheme().onSurfaceVariant;
        light.setAlphaF(0.4);
        mark->setPixmap(iconPixmap(Icon::Ballot, 64, light));
        column->addWidget(mark);
        auto* text = new QLabel(emptyText_, empty);
        text->setObjectName("emptyText");
        text->setAlignment(Qt::AlignCenter);
        setTextStyle(text, TextStyle::BodyLarge, "muted");
        column->addWidget(text);
        column->addStretch(1);
        layout->addWidget(empty);
        return;
    }
    // Taken once for the whole list, so the cards of one rebuild measure their time left from the
    // same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const ProposalItem& proposal : proposals) {
        // Created without a parent; adding it to the layout hands it to the content widget.
        auto* card = new ProposalCard(proposal, now);
        connect(card, &ProposalCard::opened, this, &ProposalList::opened);
        layout->addWidget(card);
    }
}

GovernanceScreen::GovernanceScreen(ScreenEnv& env) : env_(env) {
    setObjectName("GovernanceScreen");
    setTitle(tr("Governance"));
    addRefreshButton();
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::miners.pattern)); });

    tabs_ = new QTabBar(this);
    tabs_->setObjectName("governanceTabs");
    tabs_->setExpanding(true);
    tabs_->setDrawBase(false);
    for (const QString& label : {tr("All"), tr("Active"), tr("Closed")}) tabs_->addTab(label);
    tabs_->setCurrentIndex(0);
    const ColorScheme& scheme = Theme::scheme();
    // The third colour stands twice in the sheet, for the text and the underline of the selected
    // tab, and one argument fills both places.
    tabs_->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: transparent; border: none; padding: 12px 16px;"
                       " border-bottom: 2px solid %1; color: %2; font-weight: 600; }"
                       "QTabBar::tab:selected { color: %3; border-bottom: 3px solid %3; }")
            .arg(scheme.outlineVariant.name(), scheme.onSurfaceVariant.name(),
                 scheme.primary.name()));
    bodyLayout()->addWidget(new ResponsiveCenter(tabs_, Theme::kMaxContentWidth, 0, this));

    // The pages are added in a fixed order, loading, failure, lists; showState selects the first
    // two by index 0 and 1.
    body_ = new QStackedWidget(this);
    body_->setObjectName("governanceBody");

    auto* loading = new QWidget(body_);
    auto* loadingLayout = new QVBoxLayout(loading);
    auto* spinner = new Spinner(40, loading);
    spinner->setObjectName("proposalsLoading");
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    body_->addWidget(loading);

    auto* failure = new QWidget(body_);
    auto* failureLayout = new QVBoxLayout(failure);
    failureLayout->setContentsMargins(24, 24, 24, 24);
    failureLayout->setSpacing(16);
    failureLayout->addStretch(1);
    auto* mark = new QLabel(failure);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(iconPixmap(Icon::Error, 64, Theme::scheme().error));
    failureLayout->addWidget(mark);
    errorText_ = new QLabel(failure);
    errorText_->setObjectName("proposalsError");
    errorText_->setAlignment(Qt::AlignCenter);
    errorText_->setWordWrap(true);
    errorText_->setTextFormat(Qt::PlainText);
    failureLayout->addWidget(errorText_);
    auto* retry = new QPushButton(tr("Retry"), failure);
    retry->setObjectName("retryButton");
    retry->setCursor(Qt::PointingHandCursor);
    // The returned task is dropped here, which does not stop the refresh; the result arrives
    // through the subscription.
    connect(retry, &QPushButton::clicked, this, [this] { refresh(); });
    failureLayout->addWidget(retry, 0, Qt::AlignCenter);
    failureLayout->addStretch(1);
    body_->addWidget(failure);

    pages_ = new QStackedWidget(body_);
    const QString empties[] = {tr("No proposals found"), tr("No active proposals"),
                               tr("No closed proposals")};
    const char* names[] = {"proposalList_all", "proposalList_active", "proposalList_closed"};
    // One index ties together the tab, the empty text, the object name, the page and the entry in
    // lists_. A new tab has to be added at the same position in each of them.
    for (int i = 0; i < 3; ++i) {
        auto* list = new ProposalList(
            empties[i], [this] { return refresh(); }, pages_);
        list->setObjectName(names[i]);
        connect(list, &ProposalList::opened, this, [this](const QString& id) {
            env_.router->push(routes::proposal, ProposalArgs{id.toStdString()});
        });
        pages_->addWidget(list);
        lists_.push_back(list);
    }
    body_->addWidget(pages_);
    // The tab index is used directly as the page index. It switches pages_ even while body_ shows
    // loading or the failure, so the chosen tab is in place when the lists return.
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    bodyLayout()->addWidget(body_, 1);

    // Attached last, since showState needs the three lists, the error label and the pages.
    sub_ = env_.container->listen(proposalsProvider,
                                  [this](const ProposalsNotifier::State&) { showState(); });
}

// The three functions handle data, loading and failure, in that order. Data fills every list at
// once, so changing tabs loads nothing. The lists are not cleared on loading or failure; they are
// only covered by another page.
void GovernanceScreen::showState() {
    const auto& state = env_.container->read(proposalsProvider)->state();
    state.when(
        [&](const std::vector<ProposalItem>& all) {
            std::vector<ProposalItem> active, closed;
            // Each proposal goes into exactly one of the two vectors, in the order received;
            // whatever is not in its voting period counts as closed. With three proposals of which
            // only the second is not in voting, active gets the first and third, closed gets the
            // second, and the first tab shows all three.
            for (const ProposalItem& p : all) (p.isVotingPeriod() ? active : closed).push_back(p);
            lists_[0]->setProposals(all);
            lists_[1]->setProposals(active);
            lists_[2]->setProposals(closed);
            body_->setCurrentWidget(pages_);
        },
        [&] { body_->setCurrentIndex(0); },
        [&](const std::string& text) {
            errorText_->setText(tr("Failed to load proposals: ") + QString::fromStdString(text));
            body_->setCurrentIndex(1);
        });
}

// After the wait no member is used; the new state reaches the page through the listener.
QCoro::Task<void> GovernanceScreen::refresh() {
    // The holder outlives this screen, so the refresh may finish after the screen is gone.
    auto notifier = env_.container->read(proposalsProvider);
    co_await notifier->refresh();
}

}  // namespace lirma
