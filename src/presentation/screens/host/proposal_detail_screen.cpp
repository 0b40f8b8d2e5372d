/*
 * Shows one proposal and lets the user vote on it. The proposal provider drives showDetail, which
 * rebuilds the detail page from scratch, while the selection and progress flags live in the screen
 * and are painted onto the current controls by updateVoteControls. A vote runs from select through
 * submit, which authenticates, to execute, which sends the transaction and then follows its
 * outcome into showResult on the second page of the stack. Both coroutines can outlive the screen,
 * so they hold a QPointer to it and check that after each wait before touching members.
 */
#include "presentation/screens/host/proposal_detail_screen.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <charconv>

#include "core/detached_task.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/host_parts.h"
#include "presentation/screens/host/tally_bar.h"
#include "presentation/screens/host/tx_result_view.h"
#include "presentation/screens/shared/confirm_and_authenticate.h"
#include "presentation/screens/shared/tx_action_screen.h"
#include "presentation/theme.h"
#include "presentation/widgets/clear_layout.h"
#include "presentation/widgets/responsive_center.h"
#include "presentation/widgets/spinner.h"
#include "state/providers/governance_provider.h"
#include "state/providers/tx_action_provider.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

namespace {

// Gives an option one tone for both its tally bar and its vote button, so the two match. The
// return after the switch covers a value outside the enumeration.
ChipTone optionTone(VoteOption option) {
    switch (option) {
        case VoteOption::yes:
            return ChipTone::Green;
        case VoteOption::abstain:
            return ChipTone::Grey;
        case VoteOption::no:
            return ChipTone::Red;
        case VoteOption::noWithVeto:
            return ChipTone::Orange;
    }
    return ChipTone::Grey;
}

// Untranslated keys for object names, so that a name such as "tallyBar_noWithVeto" is the same in
// every language.
QString optionKey(VoteOption option) {
    switch (option) {
        case VoteOption::yes:
            return QStringLiteral("yes");
        case VoteOption::abstain:
            return QStringLiteral("abstain");
        case VoteOption::no:
            return QStringLiteral("no");
        case VoteOption::noWithVeto:
            return QStringLiteral("noWithVeto");
    }
    return {};
}

QString optionLabel(VoteOption option) {
    switch (option) {
        case VoteOption::yes:
            return QCoreApplication::translate("lirma::ProposalDetailScreen", "Yes");
        case VoteOption::abstain:
            return QCoreApplication::translate("lirma::ProposalDetailScreen", "Abstain");
        case VoteOption::no:
            return QCoreApplication::translate("lirma::ProposalDetailScreen", "No");
        case VoteOption::noWithVeto:
            return QCoreApplication::translate("lirma::ProposalDetailScreen", "No with Veto");
    }
    return {};
}

// Returns a reference into the given tally, so the result must not outlive it. The veto case
// leaves the switch to share the final return, which gives every path something valid to refer to.
const Amount& countOf(const TallyResult& tally, VoteOption option) {
    switch (option) {
        case VoteOption::yes:
            return tally.yesCount;
        case VoteOption::abstain:
            return tally.abstainCount;
        case VoteOption::no:
            return tally.noCount;
        case VoteOption::noWithVeto:
            break;
    }
    return tally.noWithVetoCount;
}

// Accepts only text that is a decimal number from start to end: "42" gives 42, while "42a", "-1",
// an empty text and a number too large for 64 bits all give 0.
std::uint64_t parseProposalNumber(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return 0;
    return value;
}

QLabel* centredText(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    setTextStyle(label, TextStyle::BodyLarge, "muted");
    return label;
}

}  // namespace

ProposalDetailScreen::ProposalDetailScreen(ScreenEnv& env, std::string id)
    : env_(env), id_(std::move(id)) {
    setObjectName("ProposalDetailScreen");
    setTitle(tr("Proposal #%1").arg(QString::fromStdString(id_)));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::governance.pattern)); });

    // Page 0 is the detail and page 1 the vote result; showResult and retry switch between them by
    // these indexes, so the order of the two addWidget calls matters.
    stack_ = new QStackedWidget(this);
    detailHost_ = new QWidget(stack_);
    detailLayout_ = new QVBoxLayout(detailHost_);
    detailLayout_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(detailHost_);
    result_ = new TxResultView;
    result_->setObjectName("voteResult");
    stack_->addWidget(new ResponsiveCenter(result_, Theme::kMaxContentWidth, 0, stack_));
    connect(result_, &TxResultView::done, this,
            [this] { env_.router->popOr(std::string(routes::governance.pattern)); });
    connect(result_, &TxResultView::retry, this, &ProposalDetailScreen::retry);
    bodyLayout()->addWidget(stack_, 1);

    // The callback ignores its argument, since showDetail reads the current state from the
    // container itself.
    sub_ =
        env_.container->listen(proposalDetailProvider(id_), [this](const auto&) { showDetail(); });
    backGuard_ = guardBackWhileInFlight(env_, this, voteProvider);
    setRefreshAction([this] {
        // No refresh while a vote is being authenticated or sent, because reloading the proposal
        // would rebuild the controls in the middle of it.
        if (!submitting_ && !authenticating_) {
            env_.container->invalidate(proposalDetailProvider(id_));
        }
    });
}

void ProposalDetailScreen::showDetail() {
    // Forget the controls of an earlier build before their widgets go.
    optionButtons_.clear();
    // A null submit button tells updateVoteControls that there are no vote controls. It stays null
    // while loading, after an error and for a proposal outside its voting period.
    submit_ = nullptr;
    progress_ = nullptr;
    clearLayout(detailLayout_);
    const auto& state = env_.container->read(proposalDetailProvider(id_))->state();
    state.when(
        [&](const std::optional<ProposalItem>& proposal) {
            // An empty optional is a finished load that found no such proposal, as opposed to a
            // load that failed.
            if (proposal) {
                buildProposal(*proposal);
            } else {
                detailLayout_->addWidget(
                    centredText(tr("Proposal not found"), "proposalMessage", detailHost_));
            }
        },
        [&] {
            auto* spinner = new Spinner(40, detailHost_);
            spinner->setObjectName("proposalLoading");
            detailLayout_->addWidget(spinner, 0, Qt::AlignCenter);
        },
        [&](const std::string& text) {
            detailLayout_->addWidget(
                centredText(tr("Failed to load proposal: %1").arg(QString::fromStdString(text)),
                            "proposalMessage", detailHost_));
        });
}

void ProposalDetailScreen::buildProposal(const ProposalItem& p) {
    const ScrollingColumn detail = makeScrollingColumn();
    detail.scroll->setObjectName("proposalScroll");
    detailLayout_->addWidget(detail.scroll);
    QVBoxLayout* layout = detail.layout;
    // The widget that carries the layout becomes the parent of the labels and buttons, so they are
    // destroyed with it on the next rebuild.
    QWidget* column = layout->parentWidget();

    auto* title = new QLabel(QString::fromStdString(p.title), column);
    title->setObjectName("proposalTitle");
    title->setWordWrap(true);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = Theme::font(TextStyle::HeadlineSmall);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addWidget(makeStatusChip(statusChip(p.status), column), 0, Qt::AlignLeft);

    if (!p.summary.empty()) {
        auto* caption = new QLabel(tr("Summary"), column);
        setTextStyle(caption, TextStyle::TitleMedium);
        layout->addWidget(caption);
        auto* summary = new QLabel(QString::fromStdString(p.summary), column);
        summary->setObjectName("proposalSummary");
        summary->setWordWrap(true);
        // Title and summary are text from the proposal itself, so they are shown as plain text and
        // any markup in them stays visible as typed.
        summary->setTextFormat(Qt::PlainText);
        summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
        setTextStyle(summary, TextStyle::BodyMedium);
        layout->addWidget(summary);
    }
    layout->addWidget(makeDivider(column));

    // Captures the local column and layout by reference, which is fine as long as it is called
    // only within this method. The fixed key width lines up the values of all rows.
    auto infoRow = [&](const QString& label, const QString& value, const char* name) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* key = new QLabel(label, column);
        key->setFixedWidth(100);
        QFont keyFont = Theme::font(TextStyle::BodyMedium);
        keyFont.setWeight(QFont::Medium);
        key->setFont(keyFont);
        setStyleProperty(key, "tone", "muted");
        row->addWidget(key, 0, Qt::AlignTop);
        auto* text = new QLabel(value, column);
        text->setObjectName(name);
        text->setWordWrap(true);
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        setTextStyle(text, TextStyle::BodyMedium);
        row->addWidget(text, 1);
        layout->addLayout(row);
    };
    const QString type = readableMessageType(p.messageType);
    if (!type.isEmpty()) infoRow(tr("Type"), type, "proposalType");
    if (!p.proposer.empty()) infoRow(tr("Proposer"), shortProposer(p.proposer), "proposalProposer");
    // The period needs both ends; with either one absent the whole row is left out.
    if (p.votingStartTime && p.votingEndTime) {
        infoRow(tr("Voting Period"),
                fullDateTime(*p.votingStartTime) + QStringLiteral(" — ") +
                    fullDateTime(*p.votingEndTime),
                "proposalPeriod");
    }

    auto* tallyHeading = new QLabel(tr("Tally Results"), column);
    setTextStyle(tallyHeading, TextStyle::TitleMedium);
    layout->addWidget(tallyHeading);
    // One total serves all options. With a count of 2 and a total of 3 the label reads 66%, as the
    // percentage is truncated, while the bar receives the fraction of about 0.667. The labels may
    // therefore add up to less than 100.
    const Amount total = p.finalTallyResult.totalVotes();
    for (VoteOption option : kVoteOptions) {
        const Amount& count = countOf(p.finalTallyResult, option);
        const QColor color = toneColor(optionTone(option));
        auto* line = new QVBoxLayout;
        line->setSpacing(6);
        auto* top = new QHBoxLayout;
        auto* label = new QLabel(optionLabel(option), column);
        setTextStyle(label, TextStyle::BodyMedium);
        top->addWidget(label);
        top->addStretch(1);
        auto* percent =
            new QLabel(QString::number(tallyPercent(count, total)) + QStringLiteral("%"), column);
        percent->setObjectName("tallyPercent_" + optionKey(option));
        QFont percentFont = Theme::font(TextStyle::BodyMedium);
        percentFont.setWeight(QFont::DemiBold);
        percent->setFont(percentFont);
        setTextColor(percent, color.name());
        top->addWidget(percent);
        line->addLayout(top);
        auto* bar = new TallyBar(tallyFraction(count, total), color, column);
        bar->setObjectName("tallyBar_" + optionKey(option));
        line->addWidget(bar);
        layout->addLayout(line);
    }
    layout->addWidget(makeDivider(column));

    if (p.isVotingPeriod()) {
        auto* voteHeading = new QLabel(tr("Cast Your Vote"), column);
        setTextStyle(voteHeading, TextStyle::TitleMedium);
        layout->addWidget(voteHeading);
        for (VoteOption option : kVoteOptions) {
            auto* button = new QPushButton(optionLabel(option), column);
            button->setObjectName("voteOption_" + optionKey(option));
            button->setCursor(Qt::PointingHandCursor);
            button->setFixedHeight(48);
            // The option is captured by value because the loop variable is gone by the time of the
            // click.
            connect(button, &QPushButton::clicked, this, [this, option] { select(option); });
            layout->addWidget(button);
            optionButtons_.emplace_back(option, button);
        }
        progress_ = new Spinner(32, column);
        progress_->setObjectName("voteProgress");
        layout->addWidget(progress_, 0, Qt::AlignCenter);
        submit_ = new QPushButton(column);
        submit_->setObjectName("submitVoteButton");
        submit_->setProperty("buttonSize", "large");
        submit_->setCursor(Qt::PointingHandCursor);
        // submit() is a coroutine, so the click only starts it and the event loop keeps running
        // while it waits for the user and the network.
        connect(submit_, &QPushButton::clicked, this,
                [this] { startDetached(this, submit(), "vote"); });
        layout->addWidget(submit_);
        // Gives the new buttons their text, visibility and enabled state. The selection and flags
        // survive a rebuild, so a choice made before new proposal data arrived is marked again.
        updateVoteControls();
    } else {
        auto* card = makeNoticeCard(Icon::Info, toneColor(ChipTone::Grey),
                                    tr("Voting has ended for this proposal."), column);
        card->setObjectName("votingEndedCard");
        layout->addWidget(card);
    }
    layout->addStretch(1);
}

// Only records the choice; nothing is sent until the submit button is pressed. Picking another
// option replaces the earlier one.
void ProposalDetailScreen::select(VoteOption option) {
    selected_ = option;
    updateVoteControls();
}

// Derives the look of the controls from the selection and the two progress flags, so it has to
// follow each change to them. Calling it without need does no harm.
void ProposalDetailScreen::updateVoteControls() {
    for (auto& [option, button] : optionButtons_) {
        // An empty selection compares unequal to every option, so no button is marked before the
        // first choice.
        const bool chosen = selected_ == option;
        const QColor color = toneColor(optionTone(option));
        QColor grey = toneColor(ChipTone::Grey);
        grey.setAlphaF(0.30);
        // The style draws a chosen option in its colour, the others outlined in grey.
        button->setProperty("variant", "vote");
        button->setProperty("choiceColor", color.name());
        // The ARGB form is needed here, as the plain colour name would lose the alpha set above.
        button->setProperty("choiceGrey", grey.name(QColor::HexArgb));
        setStyleProperty(button, "selected", chosen ? "true" : "false");
    }
    // Must come before any use of the progress spinner, which exists only together with the submit
    // button.
    if (!submit_) return;
    submit_->setText(authenticating_ ? tr("Authenticating...") : tr("Submit Vote"));
    submit_->setEnabled(selected_.has_value() && !authenticating_);
    // The spinner takes the button's place while the vote is being sent. During authentication the
    // button stays visible but disabled, with its text changed.
    submit_->setVisible(!submitting_);
    progress_->setVisible(submitting_);
}

// Authenticates the user and then hands over to execute. The first check turns away a second run
// while one is still waiting for authentication.
QCoro::Task<void> ProposalDetailScreen::submit() {
    if (!selected_ || authenticating_) co_return;
    QPointer<ProposalDetailScreen> self(this);
    authenticating_ = true;
    updateVoteControls();
    const bool confirmed = co_await authenticateUser(&env_, QPointer<PageScaffold>(this));
    // The screen may have been closed during the wait, and then no member may be read or written.
    if (!self) co_return;
    // Reset whatever the answer was, so a declined authentication brings the submit button back
    // with the selection intact.
    authenticating_ = false;
    updateVoteControls();
    if (confirmed) co_await execute();
}

// Sends the vote and arranges for its outcome to be shown. A missing wallet or selection ends it
// before the sending flag is set, so the spinner cannot be left running.
QCoro::Task<void> ProposalDetailScreen::execute() {
    QPointer<ProposalDetailScreen> self(this);
    const std::optional<WalletModel> wallet = env_.container->read(activeWalletProvider)->state();
    if (!wallet || !selected_) co_return;
    submitting_ = true;
    updateVoteControls();
    ScreenEnv& env = env_;
    const bool shown = co_await runTxAction(
        env, QPointer<PageScaffold>(this), voteProvider,
        voteAction(wallet->id(), wallet->address(), *selected_, parseProposalNumber(id_)));
    if (!self) co_return;
    submitting_ = false;
    // Without a result to show, the user returns to the vote controls with the same option still
    // selected.
    if (!shown) {
        updateVoteControls();
        co_return;
    }
    // Set before following starts, because showResult uses this flag to choose the page and is
    // first called with the current state.
    resultShown_ = true;
    updateVoteControls();
    // Shown now, and again when its block includes it (or the network drops it).
    follow_ = followTxOutcome(env, env.container->read(voteProvider)->state(),
                              [self](const TxActionState& outcome) {
                                  // The check lets an outcome that arrives after the screen is
                                  // gone pass without effect.
                                  if (self) self->showResult(outcome);
                              });
}

// Can run more than once for the same vote, first for the sent transaction and later for its final
// outcome, each time replacing the contents of the result view.
void ProposalDetailScreen::showResult(const TxActionState& outcome) {
    TxResultView::Options o;
    o.copiedNotice = tr("Hash copied to clipboard");
    o.copyMark = false;
    o.errorInBox = false;
    result_->setOutcome(txResultOptions(outcome,
                                        {tr("Vote sent — waiting for the network to confirm"),
                                         tr("Vote Submitted"), tr("Vote Failed")},
                                        o));
    stack_->setCurrentIndex(resultShown_ ? 1 : 0);
}

// Returns to an unvoted detail page. The old outcome is cleared from the provider and its
// subscription dropped first, so a late update of that vote cannot bring the result page back. The
// selection is emptied too, which leaves the submit button disabled until an option is chosen
// again.
void ProposalDetailScreen::retry() {
    env_.container->read(voteProvider)->clear();
    follow_ = Subscription();
    resultShown_ = false;
    selected_.reset();
    updateVoteControls();
    stack_->setCurrentIndex(0);
}

}  // namespace lirma
