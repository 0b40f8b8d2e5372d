#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

#include "data/models/proposal_model.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/refreshable_list.h"

namespace lirma {

class ModelRowColumn;

// What one card of the list shows: the proposal and its time text when the list was given.
struct ProposalRow {
    ProposalItem item;
    QString timeText;
    bool operator==(const ProposalRow&) const = default;
};

// One tab page: the cards of the given proposals, or the empty text; pulling down refreshes.
// A new list rebuilds only the cards whose proposal (or time text) changed.
class ProposalList : public RefreshableList {
    Q_OBJECT
public:
    ProposalList(const QString& emptyText, Handler refresh, QWidget* parent = nullptr);
    void setProposals(const std::vector<ProposalItem>& proposals);

signals:
    void opened(QString id);

private:
    void showEmpty();

    QString emptyText_;
    RecordListModel<ProposalRow>* model_;
    ModelRowColumn* rows_ = nullptr;
    QDateTime now_;
};

}  // namespace lirma
