/*
 * Builds the small display pieces of the miner screens and the view that ends a transaction flow.
 * The make functions return new widgets owned by the given parent; with a null parent, the layout
 * that later receives the widget supplies one. The clickable pieces leave mouse and key handling
 * to ClickableFrame and add only content or a reaction to its activated signal. The result view
 * has no content until it is given an outcome, and it reports button clicks as signals without
 * navigating. Turning those signals into router steps is left to the flow helper at the end.
 */
#include "presentation/screens/miners/miners_widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "presentation/navigation/router.h"
#include "presentation/theme.h"
#include "presentation/widgets/notice.h"
#include "presentation/widgets/page_scaffold.h"
#include "presentation/widgets/responsive_center.h"

namespace lirma {

namespace {

// Writes a colour for a Qt style sheet, with alpha given as 0 to 1 and scaled to the 0 to 255
// range. The fraction is cut off, not rounded: 0.10 gives 25.5 and so 25, and 0.35 gives 89.25 and
// so 89.
QString rgba(const QColor& c, double alpha) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(int(alpha * 255));
}

// Empties a layout, nested layouts included. Taking item 0 each time moves the rest up, and the
// loop ends when takeAt returns null. Deleting a layout item does not delete the widget it holds,
// so widgets are dealt with separately.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater leaves the widget alive until control returns to the event loop, so it
            // is hidden at once to keep it from showing through the new content. Deferring the
            // deletion also allows a rebuild that starts from a signal of one of these widgets.
            w->hide();
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        // For a nested layout the item is the layout object itself, so it may go only after the
        // recursion has emptied it. Spacers take neither branch and are simply deleted here.
        delete item;
    }
}

// The hash box: small monospace text, a copy sign, the whole box copies on a click.
class HashBox : public ClickableFrame {
public:
    HashBox(const QString& hash, const QString& notice, bool copyMark, QWidget* parent)
        : ClickableFrame(parent), hash_(hash), notice_(notice) {
        // Activation is wired to the box itself, so a click on the padding copies just as one on
        // the text does. The copied text comes from hash_, independent of how the label wraps it.
        connect(this, &ClickableFrame::activated, this, [this] { copy(); });
        setObjectName("resultHashBox");
        setProperty("card", "flat");
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setToolTip(tr("Copy the transaction hash"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(8);
        auto* text = new QLabel(hash, this);
        text->setObjectName("resultHash");
        text->setFont(Theme::monospaceFont(9));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setTextFormat(Qt::PlainText);
        // Break anywhere: a hash has no spaces.
        text->setText(hash);
        text->setMinimumWidth(0);
        row->addWidget(text, 1);
        if (copyMark) {
            auto* mark = new QLabel(this);
            mark->setPixmap(iconPixmap(Icon::Copy, 18, Theme::scheme().onSurfaceVariant));
            row->addWidget(mark);
        }
    }

private:
    void copy() {
        QApplication::clipboard()->setText(hash_);
        showNotice(this, notice_, 4000);
    }
    QString hash_;
    QString notice_;
};

}  // namespace

QLabel* makeStatusChip(const StatusChip& chip, QWidget* parent) {
    auto* label = new QLabel(chip.label, parent);
    label->setObjectName("statusChip");
    label->setTextFormat(Qt::PlainText);
    const QColor color = toneColor(chip.tone);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 11px;"
                                        " padding: 2px 10px; font-size: 12px; font-weight: 600; }")
                             .arg(color.name(), rgba(color, 0.10)));
    // Maximum makes the size hint the upper limit for the width, so a chip in a wide row stays as
    // wide as its text and padding.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

QWidget* makeCaptionRow(const QString& caption, QWidget* value, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(4);
    auto* label = new QLabel(caption, row);
    setTextStyle(label, TextStyle::LabelSmall, "muted");
    column->addWidget(label);
    if (value) {
        // The row takes over the value widget, which may have been created without a parent, and
        // deletes it along with itself.
        value->setParent(row);
        column->addWidget(value);
    }
    return row;
}

QWidget* makeCaptionRow(const QString& caption, const QString& value, QWidget* parent,
                        const QString& valueObjectName) {
    auto* label = new QLabel(value);
    // Plain text keeps characters such as "<" in a value from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!valueObjectName.isEmpty()) label->setObjectName(valueObjectName);
    setTextStyle(label, TextStyle::BodyLarge);
    // Hands over to the widget overload, which gives the still parentless label to the row.
    return makeCaptionRow(caption, label, parent);
}

QFrame* makeDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(Theme::scheme().outlineVariant.name()));
    return line;
}

QFrame* makeNoticeCard(Icon icon, const QColor& color, const QString& text, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName("noticeCard");
    card->setStyleSheet(QStringLiteral("QFrame#noticeCard { background: %1; border: 1px solid %2;"
                                       " border-radius: 12px; }")
                            .arg(rgba(color, 0.10), rgba(color, 0.35)));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    auto* sign = new QLabel(card);
    sign->setObjectName("noticeSign");
    sign->setPixmap(iconPixmap(icon, 24, color));
    sign->setAlignment(Qt::AlignTop);
    // Aligned to the top so that the sign stays beside the first line when the message wraps over
    // several.
    row->addWidget(sign, 0, Qt::AlignTop);
    auto* message = new QLabel(text, card);
    message->setObjectName("noticeText");
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    setTextStyle(message, TextStyle::BodyMedium);
    row->addWidget(message, 1);
    return card;
}

// The fraction is clamped once here, so fraction() and the painting work with a share of the full
// width: 1.3 is kept as 1.0 and -0.2 as 0.
TallyBar::TallyBar(double fraction, QColor color, QWidget* parent)
    : QWidget(parent), fraction_(std::clamp(fraction, 0.0, 1.0)), color_(std::move(color)) {
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TallyBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor tint = color_;
    tint.setAlphaF(0.10);
    p.setBrush(tint);
    p.drawRoundedRect(rect(), 4, 4);
    // A fraction of zero paints the tint alone; without this test the minimum width below would
    // show a filled stub for nothing.
    if (fraction_ > 0) {
        QRectF filled = rect();
        // The corners have a radius of 4, so a fill needs 8 pixels for both round ends. On a bar
        // 200 wide, 0.01 would be 2 pixels and is drawn as 8, while 0.5 is drawn as 100. Small
        // shares therefore look larger than they are.
        filled.setWidth(std::max(8.0, filled.width() * fraction_));
        p.setBrush(color_);
        p.drawRoundedRect(filled, 4, 4);
    }
}

EntryCard::EntryCard(Icon icon, const QString& title, const QString& subtitle, Icon trailing,
                     QWidget* parent)
    : ClickableFrame(parent) {
    setProperty("card", "true");
    setCursor(Qt::PointingHandCursor);
    // The card takes the keyboard focus itself, so its accessible name has to carry the title that
    // its child label displays.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);

    auto* sign = new QLabel(this);
    // The fixed 40 by 40 size and the radius of 20 in the style belong together: half the side
    // length makes the background a circle.
    sign->setFixedSize(40, 40);
    sign->setAlignment(Qt::AlignCenter);
    sign->setPixmap(iconPixmap(icon, 22, Theme::scheme().primary));
    sign->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;")
                            .arg(Theme::scheme().primaryContainer.name()));
    row->addWidget(sign);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName("entryTitle");
    setTextStyle(titleLabel, TextStyle::TitleMedium);
    texts->addWidget(titleLabel);
    auto* subtitleLabel = new QLabel(subtitle, this);
    subtitleLabel->setObjectName("entrySubtitle");
    subtitleLabel->setWordWrap(true);
    setTextStyle(subtitleLabel, TextStyle::BodyMedium, "muted");
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);

    auto* mark = new QLabel(this);
    mark->setObjectName("entryMark");
    // Records which mark is drawn in a readable form, since a pixmap does not tell. Any icon other
    // than Link is recorded as "chevron".
    mark->setProperty("icon", trailing == Icon::Link ? "link" : "chevron");
    mark->setPixmap(iconPixmap(trailing, 20, Theme::scheme().onSurfaceVariant));
    row->addWidget(mark);
}

TxResultView::TxResultView(QWidget* parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(24, 24, 24, 24);
    layout_->setSpacing(16);
}

// Replaces the whole content, so it can be called again with another outcome. The hash needs both
// success and a non-empty hash, and the error text needs both failure and a non-empty error. With
// neither, only the sign, the heading and the buttons remain.
void TxResultView::setOutcome(const Options& o) {
    clearLayout(layout_);
    // This stretch and the equal one after the message share the spare height, which centres the
    // outcome and keeps the buttons at the bottom.
    layout_->addStretch(1);

    const QColor signColor = o.success ? toneColor(ChipTone::Green) : Theme::scheme().error;
    auto* icon = new QLabel(this);
    icon->setObjectName("resultIcon");
    icon->setProperty("success", o.success);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(iconPixmap(o.success ? Icon::Success : Icon::Error, 80, signColor));
    layout_->addWidget(icon);

    auto* heading = new QLabel(o.heading, this);
    heading->setObjectName("resultHeading");
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    setTextStyle(heading, TextStyle::HeadlineSmall);
    layout_->addWidget(heading);

    if (o.success && !o.txhash.isEmpty()) {
        auto* caption = new QLabel(tr("Transaction Hash"), this);
        caption->setAlignment(Qt::AlignCenter);
        setTextStyle(caption, TextStyle::LabelLarge, "muted");
        layout_->addWidget(caption);
        layout_->addWidget(new HashBox(o.txhash, o.copiedNotice, o.copyMark, this));
    }
    if (!o.success && !o.error.isEmpty()) {
        auto* error = new QLabel(o.error, this);
        error->setObjectName("resultError");
        error->setWordWrap(true);
        error->setAlignment(Qt::AlignCenter);
        error->setTextFormat(Qt::PlainText);
        error->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (o.errorInBox) {
            auto* box = new QFrame(this);
            box->setProperty("card", "error");
            auto* inner = new QVBoxLayout(box);
            inner->setContentsMargins(16, 12, 16, 12);
            error->setParent(box);
            setTextStyle(error, TextStyle::BodyMedium, "onError");
            inner->addWidget(error);
            layout_->addWidget(box);
        } else {
            setTextStyle(error, TextStyle::BodyMedium, "error");
            layout_->addWidget(error);
        }
    }
    layout_->addStretch(1);

    auto* done = new QPushButton(tr("Done"), this);
    done->setObjectName("doneButton");
    done->setProperty("buttonSize", "large");
    done->setCursor(Qt::PointingHandCursor);
    // The click is passed on as the view's own signal, so the owner of the view decides where Done
    // leads.
    connect(done, &QPushButton::clicked, this, &TxResultView::done);
    layout_->addWidget(done);
    if (!o.success) {
        auto* retry = new QPushButton(tr("Retry"), this);
        retry->setObjectName("retryButton");
        retry->setProperty("buttonSize", "large");
        retry->setProperty("variant", "outlined");
        retry->setCursor(Qt::PointingHandCursor);
        connect(retry, &QPushButton::clicked, this, &TxResultView::retry);
        layout_->addWidget(retry);
    }
}

void showFlowResult(PageScaffold* screen, Router* router, const QString& objectName,
                    const TxResultView::Options& outcome) {
    // With the title bar and the back control hidden, the screen offers only the view's buttons as
    // ways on, not a step back to the confirmation just used.
    screen->setTitleBarVisible(false);
    screen->setBackMode(PageScaffold::BackMode::Hidden);
    auto* view = new TxResultView;
    view->setObjectName(objectName);
    view->setOutcome(outcome);
    // Expects the stack to be starting screen, entry, confirmation, result. Three pops leave the
    // starting screen on top; the two pops of Retry leave the entry. The router is captured as a
    // plain pointer, so it must outlive the screen.
    QObject::connect(view, &TxResultView::done, screen, [router] {
        for (int i = 0; i < 3; ++i) router->pop();
    });
    QObject::connect(view, &TxResultView::retry, screen, [router] {
        router->pop();
        router->pop();
    });
    screen->bodyLayout()->addWidget(new ResponsiveCenter(view, Theme::kMaxContentWidth, 0, screen),
                                    1);
}

}  // namespace lirma
