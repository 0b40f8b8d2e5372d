/*
 * Declares a page fed from two sides: changes of the proposal rebuild its widgets, while the
 * progress of a vote is kept in members that outlast those widgets and is applied to whichever
 * controls currently exist.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/task.h"

#include "core/transaction/msg_vote.h"
#include "data/models/proposal_model.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace lirma {

struct ScreenEnv;
struct TxActionState;
class Spinner;
class TxResultView;

// One proposal: its texts, tally and, while voting is open, the vote controls; after a vote the
// outcome replaces the detail.
class ProposalDetailScreen : public PageScaffold {
    Q_OBJECT
public:
    ProposalDetailScreen(ScreenEnv& env, std::string id);

    const std::string& proposalId() const { return id_; }

private:
    void showDetail();
    void buildProposal(const ProposalItem& proposal);
    void select(VoteOption option);
    void updateVoteControls();
    QCoro::Task<void> submit();
    QCoro::Task<void> execute();
    void showResult(const TxActionState& outcome);
    void retry();

    ScreenEnv& env_;
    std::string id_;
    QStackedWidget* stack_;
    QWidget* detailHost_;
    QVBoxLayout* detailLayout_;
    TxResultView* result_;
    Subscription sub_;
    Subscription backGuard_;

    // Pointers to widgets owned by the detail page, valid only until the next rebuild; showDetail
    // empties them before deleting the widgets.
    std::vector<std::pair<VoteOption, QPushButton*>> optionButtons_;
    QPushButton* submit_ = nullptr;
    Spinner* progress_ = nullptr;

    std::optional<VoteOption> selected_;
    // At most one of these two is true at a time: authentication has ended before sending begins.
    bool authenticating_ = false;
    bool submitting_ = false;
    bool resultShown_ = false;
    // Replaced by each new vote and reset by retry.
    Subscription follow_;
};

}  // namespace lirma
