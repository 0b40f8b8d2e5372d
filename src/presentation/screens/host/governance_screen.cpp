/*
 * Lists the governance proposals under three tabs: all, active and closed. A single provider,
 * proposalsProvider, holds the whole list; showState() splits it and fills the three lists
 * together, so changing tabs only switches pages and fetches nothing. An outer stack chooses
 * between loading, failure and the lists, and an inner one between the tabs. Pulling a list or
 * pressing Retry goes through refresh(), whose result arrives by way of the provider's listener.
 */
#include "presentation/screens/host/governance_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "core/detached_task.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/proposal_list.h"
#include "presentation/theme.h"
#include "presentation/widgets/responsive_center.h"
#include "presentation/widgets/spinner.h"
#include "state/providers/governance_provider.h"

namespace lirma {

GovernanceScreen::GovernanceScreen(ScreenEnv& env) : env_(env) {
    setObjectName("GovernanceScreen");
    setTitle(tr("Governance"));
    addRefreshButton();
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::host.pattern)); });

    tabs_ = new QTabBar(this);
    tabs_->setObjectName("governanceTabs");
    tabs_->setExpanding(true);
    tabs_->setDrawBase(false);
    // This order is shared by the empty texts, the object names, the pages and lists_ below: index
    // 0 is all, 1 active, 2 closed. Reordering one means reordering them all.
    for (const QString& label : {tr("All"), tr("Active"), tr("Closed")}) tabs_->addTab(label);
    tabs_->setCurrentIndex(0);
    bodyLayout()->addWidget(new ResponsiveCenter(tabs_, Theme::kMaxContentWidth, 0, this));

    // Pages are added in the order loading (0), failure (1), lists (2), and showState() selects
    // the first two by number.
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
    // The message contains error text from outside the screen, so it is shown literally and never
    // read as rich text.
    errorText_->setTextFormat(Qt::PlainText);
    failureLayout->addWidget(errorText_);
    auto* retry = new QPushButton(tr("Retry"), failure);
    retry->setObjectName("retryButton");
    retry->setCursor(Qt::PointingHandCursor);
    connect(retry, &QPushButton::clicked, this,
            [this] { startDetached(this, refresh(), "proposal list"); });
    failureLayout->addWidget(retry, 0, Qt::AlignCenter);
    failureLayout->addStretch(1);
    body_->addWidget(failure);

    pages_ = new QStackedWidget(body_);
    const QString empties[] = {tr("No proposals found"), tr("No active proposals"),
                               tr("No closed proposals")};
    const char* names[] = {"proposalList_all", "proposalList_active", "proposalList_closed"};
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
    // Works without a mapping because tab and page indexes match.
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    bodyLayout()->addWidget(body_, 1);

    // Comes after all the pages exist, since showState() writes to the error label and to
    // lists_[0] through lists_[2].
    sub_ = env_.container->listen(proposalsProvider,
                                  [this](const ProposalsNotifier::State&) { showState(); });
}

void GovernanceScreen::showState() {
    const auto& state = env_.container->read(proposalsProvider)->state();
    state.when(
        [&](const std::vector<ProposalItem>& all) {
            std::vector<ProposalItem> active, closed;
            // Whatever is not in its voting period counts as closed, whatever its outcome. Of five
            // proposals with two in voting, the lists get 5, 2 and 3, each in the provider's
            // order.
            for (const ProposalItem& p : all) (p.isVotingPeriod() ? active : closed).push_back(p);
            lists_[0]->setProposals(all);
            lists_[1]->setProposals(active);
            lists_[2]->setProposals(closed);
            body_->setCurrentWidget(pages_);
        },
        [&] { body_->setCurrentIndex(0); },
        [&](const std::string& text) {
            errorText_->setText(
                tr("Failed to load proposals: %1").arg(QString::fromStdString(text)));
            body_->setCurrentIndex(1);
        });
}

QCoro::Task<void> GovernanceScreen::refresh() {
    // The holder outlives this screen, so the refresh may finish after the screen is gone.
    auto notifier = env_.container->read(proposalsProvider);
    // Nothing of this screen is used after this point; the local notifier is all the coroutine
    // needs.
    co_await notifier->refresh();
}

}  // namespace lirma
