#pragma once

#include <QDateTime>
#include <QString>

#include "data/models/proposal_model.h"
#include "presentation/widgets/clickable_frame.h"

namespace lirma {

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

}  // namespace lirma
