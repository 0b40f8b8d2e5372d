#include "presentation/screens/host/proposal_list.h"

#include <QLabel>
#include <QVBoxLayout>

#include "presentation/screens/host/proposal_card.h"
#include "presentation/theme.h"
#include "presentation/widgets/icons.h"

namespace lirma {

ProposalList::ProposalList(const QString& emptyText, Handler refresh, QWidget* parent)
    : RefreshableList(parent, 16), emptyText_(emptyText) {
    setMaxContentWidth(kWideContentWidth);
    setRefreshHandler(std::move(refresh));
}

void ProposalList::setProposals(const std::vector<ProposalItem>& proposals) {
    clear();
    QVBoxLayout* layout = contentLayout();
    if (proposals.empty()) {
        auto* empty = new QWidget;
        empty->setObjectName("emptyProposals");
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
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const ProposalItem& proposal : proposals) {
        auto* card = new ProposalCard(proposal, now);
        connect(card, &ProposalCard::opened, this, &ProposalList::opened);
        layout->addWidget(card);
    }
}

}  // namespace lirma
