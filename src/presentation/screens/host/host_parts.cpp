/*
 * Builds small styled widgets and returns them to the caller, keeping no state between calls.
 * Colours reach setSurface as text, with the tint helper joining a colour name and an alpha, while
 * fonts and text styles come from the theme. Labels that show a caller's message or value use
 * plain text, so markup in it is displayed literally.
 */
#include "presentation/screens/host/host_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "presentation/theme.h"

namespace lirma {

namespace {

// A colour name with an alpha, as Surface reads it.
QString tint(const QColor& c, double alpha) { return c.name() + "@" + QString::number(alpha); }

}  // namespace

QLabel* makeStatusChip(const StatusChip& chip, QWidget* parent) {
    auto* label = new QLabel(chip.label, parent);
    label->setObjectName("statusChip");
    label->setTextFormat(Qt::PlainText);
    const QColor color = toneColor(chip.tone);
    QFont font = Theme::font(TextStyle::BodySmall);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setContentsMargins(14, 2, 14, 2);
    setTextColor(label, color.name());
    setSurface(label, {.fill = tint(color, 0.10), .radius = 11});
    // The maximum policy stops a layout from stretching the chip beyond its text.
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
    // The row takes over the value widget, which may therefore arrive without a parent. A null
    // value leaves just the caption.
    if (value) {
        value->setParent(row);
        column->addWidget(value);
    }
    return row;
}

QWidget* makeCaptionRow(const QString& caption, const QString& value, QWidget* parent,
                        const QString& valueObjectName) {
    // Created without a parent because the widget overload called at the end puts it into the row,
    // which then owns it.
    auto* label = new QLabel(value);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty name leaves the label unnamed.
    if (!valueObjectName.isEmpty()) label->setObjectName(valueObjectName);
    setTextStyle(label, TextStyle::BodyLarge);
    return makeCaptionRow(caption, label, parent);
}

QFrame* makeDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    setSurface(line, {.fill = "outlineVariant"});
    return line;
}

// The parent may be null if the caller adds the card to a layout, as GrantScreen does; the labels
// inside belong to the card either way.
QFrame* makeNoticeCard(Icon icon, const QColor& color, const QString& text, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName("noticeCard");
    setSurface(card, {.fill = tint(color, 0.10), .border = tint(color, 0.35), .radius = 12});
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    auto* sign = new QLabel(card);
    sign->setObjectName("noticeSign");
    sign->setPixmap(iconPixmap(icon, 24, color));
    // Keeps the sign level with the first line when the message wraps over several.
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
