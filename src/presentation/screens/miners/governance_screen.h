#pragma once

#include <QDateTime>
#include <QFrame>

#include <functional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "data/models/proposal_model.h"
#include "presentation/widgets/clickable_frame.h"
#include "presentation/widgets/page_scaffold.h"
#include "presentation/widgets/refreshable_list.h"
#include "state/state_notifier.h"

class QStackedWidget;
class QTabBar;
class QLabel;

namespace lirma {

struct ScreenEnv;

// One proposal in the list: "#id" and title, the status chip and the time text; a click opens
// the proposal.
class ProposalCard : public ClickableFrame {
    Q_OBJECT
public:
    ProposalCard(const ProposalItem& proposal, const QDateTime& now, QWidget* parent = nullptr);

signals:
    void opened(QString id);

private:
    QString id_;
};

// One tab page: the cards of the given proposals, or the empty text; pulling down refreshes.
class ProposalList : public RefreshableList {
    Q_OBJECT
public:
    ProposalList(const QString& emptyText, Handler refresh, QWidget* parent = nullptr);
    void setProposals(const std::vector<ProposalItem>& proposals);

signals:
    void opened(QString id);

private:
    QString emptyText_;
};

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
    std::vector<ProposalList*> lists_;
    Subscription sub_;
};

}  // namespace lirma
