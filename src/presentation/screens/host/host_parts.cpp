/*
 * Builds the small pieces that the host screens share: status chips, captioned rows, divider lines
 * and tinted notice cards. Each function returns a new widget under the given parent; with a null
 * parent the caller has to place it in a layout or otherwise own it. Colours are put into style
 * sheets when the widget is made.
 */
#include "presentation/screens/host/host_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "presentation/theme.h"

namespace lirma {

namespace {

QString rgba(const QColor& c, double alpha) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(int(alpha * 255));
}

}  // namespace

QLabel* makeStatusChip(const StatusChip& chip, QWidget* parent) {
    auto* label = new QLabel(chip.label, parent);
    label->setObjectName("statusChip");
    label->setTextFormat(Qt::PlainText);
    const QColor color = toneColor(chip.tone);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 11px;"
                                        " padding: 2px 10px; font-size: 12px; font-weight: 600; }")
                             .arg(color.name(), rgba(color, 0.10)));
    // Maximum keeps a layout from stretching the chip beyond the width of its text.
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
    // A null value is allowed and leaves the caption alone in the row. Otherwise the row takes the
    // widget over and deletes it with itself.
    if (value) {
        value->setParent(row);
        column->addWidget(value);
    }
    return row;
}

QWidget* makeCaptionRow(const QString& caption, const QString& value, QWidget* parent,
                        const QString& valueObjectName) {
    // Made without a parent, because the other overload moves it into the row.
    auto* label = new QLabel(value);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!valueObjectName.isEmpty()) label->setObjectName(valueObjectName);
    setTextStyle(label, TextStyle::BodyLarge);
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
    // The selector names the card because QLabel is also a QFrame: a bare QFrame rule would draw
    // the border around the sign and the message too.
    card->setStyleSheet(QStringLiteral("QFrame#noticeCard { background: %1; border: 1px solid %2;"
                                       " border-radius: 12px; }")
                            .arg(rgba(color, 0.10), rgba(color, 0.35)));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    auto* sign = new QLabel(card);
    sign->setObjectName("noticeSign");
    sign->setPixmap(iconPixmap(icon, 24, color));
    // The sign stays level with the first line when the message wraps over several.
    sign->setAlignment(Qt::AlignTop);
    row->addWidget(sign, 0, Qt::AlignTop);
    auto* message = new QLabel(text, card);
    message->setObjectName("noticeText");
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    setTextStyle(message, TextStyle::BodyMedium);
    row->addWidget(message, 1);
    return card;
}

}  // namespace lirma
