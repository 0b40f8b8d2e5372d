/*
 * Declares the governance page, which keeps one subscription to the proposals and shows them in
 * three lists, chosen by tab.
 */
#pragma once

#include <vector>

#include "core/task.h"

#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

class QStackedWidget;
class QTabBar;
class QLabel;

namespace lirma {

struct ScreenEnv;
class ProposalList;

class GovernanceScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit GovernanceScreen(ScreenEnv& env);

private:
    void showState();
    QCoro::Task<void> refresh();

    ScreenEnv& env_;
    QTabBar* tabs_;
    QStackedWidget* body_;
    QStackedWidget* pages_;
    QLabel* errorText_;
    // Indexed like the tabs: all, active, closed. The widgets belong to pages_.
    std::vector<ProposalList*> lists_;
    Subscription sub_;
};

}  // namespace lirma
