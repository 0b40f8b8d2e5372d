/*
 * Fills one tab page with proposal cards or, for an empty list, with a message. setProposals turns
 * the proposals into records and hands them to the model, and a row column bound to that model
 * makes the cards. The column is kept only while there are proposals: the first non-empty list
 * creates it and showEmpty gives it up. A card's opened signal is passed on as the list's own.
 */
#include "presentation/screens/host/proposal_list.h"

#include <QLabel>
#include <QVBoxLayout>

#include "presentation/screens/host/proposal_card.h"
#include "presentation/screens/host/proposal_presentation.h"
#include "presentation/theme.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/model_row_column.h"

namespace lirma {

ProposalList::ProposalList(const QString& emptyText, Handler refresh, QWidget* parent)
    : RefreshableList(parent, 16), emptyText_(emptyText) {
    setMaxContentWidth(kWideContentWidth);
    setRefreshHandler(std::move(refresh));
    model_ =
        new RecordListModel<ProposalRow>([](const ProposalRow& row) { return row.item.id; }, this);
}

void ProposalList::setProposals(const std::vector<ProposalItem>& proposals) {
    // Read once, so the row texts and the cards made from them count from the same moment.
    now_ = QDateTime::currentDateTimeUtc();
    std::vector<ProposalRow> rows;
    for (const ProposalItem& proposal : proposals) {
        // The time text is part of the record so that a card whose text has moved on, say from 2h
        // 5m to 2h 4m, compares as changed.
        rows.push_back(
            {proposal, proposalTimeText(proposal.isVotingPeriod(), proposal.votingEndTime, now_)});
    }
    if (rows.empty()) {
        model_->setRecords({});
        showEmpty();
        return;
    }
    // True for the first non-empty list and for one that follows an empty list; clear() then takes
    // away the empty message.
    if (!rows_) {
        clear();
        rows_ = new ModelRowColumn(model_, [this](int row) {
            auto* card = new ProposalCard(model_->record(row).item, now_);
            connect(card, &ProposalCard::opened, this, &ProposalList::opened);
            return card;
        });
        rows_->setSpacing(contentLayout()->spacing());
        contentLayout()->addWidget(rows_);
    }
    model_->setRecords(std::move(rows));
}

void ProposalList::showEmpty() {
    if (rows_) {
        // The column goes later; from now on it follows the model no more.
        model_->disconnect(rows_);
        rows_ = nullptr;
    }
    clear();
    QVBoxLayout* layout = contentLayout();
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
}

}  // namespace lirma
