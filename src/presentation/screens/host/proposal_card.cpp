/*
 * Lays out one proposal as a clickable card: number and title on top, status chip and optional
 * time text below, an arrow at the right. The constructor builds everything from the proposal and
 * the given time; afterwards the title still cuts itself anew on a resize. A click travels from
 * the frame's activated signal to opened, which carries the stored id.
 */
#include "presentation/screens/host/proposal_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextLayout>
#include <QVBoxLayout>

#include "presentation/screens/host/host_parts.h"
#include "presentation/theme.h"

namespace lirma {

namespace {

// A title of at most two lines; a longer one ends its second line in an ellipsis.
class TwoLineLabel : public QLabel {
public:
    // Ignoring the width hint keeps a long title from widening the card; the layout decides the
    // width and the label cuts its text to fit. full_ keeps the whole title, because text() may
    // hold the cut one.
    TwoLineLabel(const QString& text, QWidget* parent) : QLabel(parent), full_(text) {
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        setToolTip(text);
        setText(text);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QString fullText() const { return full_; }

protected:
    // Cuts from full_ each time, so a wider label gets its words back. Setting the text only when
    // it differs avoids a needless layout pass. A font change alone does not cut anew.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        const QString shown = elided(width());
        if (shown != text()) setText(shown);
    }

private:
    // Breaks the full title into lines as wide as the label and asks whether a third exists. If
    // the second line starts at character 30 and a third follows, the result is the first 30
    // characters plus the rest shortened to one line's width. A zero width, or a title that fits
    // two lines, returns the full text.
    QString elided(int width) const {
        if (width <= 0) return full_;
        const QFontMetrics metrics(font());
        QTextLayout layout(full_, font());
        layout.beginLayout();
        QTextLine first = layout.createLine();
        if (!first.isValid()) {
            layout.endLayout();
            return full_;
        }
        first.setLineWidth(width);
        QTextLine second = layout.createLine();
        if (!second.isValid()) {
            layout.endLayout();
            return full_;
        }
        second.setLineWidth(width);
        const int secondStart = second.textStart();
        // Only the existence of a third line matters, so it gets no width.
        const bool more = layout.createLine().isValid();
        layout.endLayout();
        if (!more) return full_;
        return full_.left(secondStart) +
               metrics.elidedText(full_.mid(secondStart), Qt::ElideRight, width);
    }
    QString full_;
};

}  // namespace

ProposalCard::ProposalCard(const ProposalItem& proposal, const QDateTime& now, QWidget* parent)
    : ClickableFrame(parent), id_(QString::fromStdString(proposal.id)) {
    setObjectName("proposalCard_" + id_);
    connect(this, &ClickableFrame::activated, this, [this] { emit opened(id_); });
    setProperty("card", "true");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The title is shown in at most two lines; it is read in full.
    setAccessibleName(tr("Proposal #%1: %2").arg(id_, QString::fromStdString(proposal.title)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 12, 14);
    row->setSpacing(12);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* number = new QLabel("#" + id_, this);
    number->setObjectName("proposalNumber");
    number->setTextFormat(Qt::PlainText);
    QFont numberFont = Theme::font(TextStyle::BodySmall);
    numberFont.setWeight(QFont::Medium);
    number->setFont(numberFont);
    setStyleProperty(number, "tone", "muted");
    first->addWidget(number, 0, Qt::AlignTop);
    auto* title = new TwoLineLabel(QString::fromStdString(proposal.title), this);
    title->setObjectName("proposalTitle");
    QFont titleFont = Theme::font(TextStyle::TitleMedium);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    first->addWidget(title, 1);
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    second->addWidget(makeStatusChip(statusChip(proposal.status), this));
    // Without a valid end time the text is empty, and the label is left out.
    const QString time = proposalTimeText(proposal.isVotingPeriod(), proposal.votingEndTime, now);
    if (!time.isEmpty()) {
        auto* timeLabel = new QLabel(time, this);
        timeLabel->setObjectName("proposalTime");
        setTextStyle(timeLabel, TextStyle::BodySmall, "muted");
        second->addWidget(timeLabel);
    }
    second->addStretch(1);
    column->addLayout(second);
    row->addLayout(column, 1);

    auto* arrow = new QLabel(this);
    arrow->setPixmap(iconPixmap(Icon::ChevronRight, 20, Theme::scheme().onSurfaceVariant));
    row->addWidget(arrow);
}

}  // namespace lirma
