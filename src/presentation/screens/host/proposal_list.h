#pragma once

#include <QString>

#include <vector>

#include "data/models/proposal_model.h"
#include "presentation/widgets/refreshable_list.h"

namespace lirma {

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

}  // namespace lirma
