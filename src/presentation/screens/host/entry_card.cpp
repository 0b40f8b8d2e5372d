/*
 * Lays out one clickable card as a row of round sign, stretching texts and trailing mark; the
 * click handling comes from ClickableFrame.
 */
#include "presentation/screens/host/entry_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "presentation/theme.h"

namespace lirma {

EntryCard::EntryCard(Icon icon, const QString& title, const QString& subtitle, Icon trailing,
                     QWidget* parent)
    : ClickableFrame(parent) {
    setProperty("card", "true");
    setCursor(Qt::PointingHandCursor);
    // Lets the card take focus by Tab as well as by click, which the keyboard activation depends
    // on. The title serves as accessible name because the texts sit in child labels.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);

    auto* sign = new QLabel(this);
    sign->setFixedSize(40, 40);
    sign->setAlignment(Qt::AlignCenter);
    sign->setPixmap(iconPixmap(icon, 22, Theme::scheme().primary));
    // A radius of 20 is half the fixed 40 pixel side, which makes the square a circle.
    setSurface(sign, {.fill = "primaryContainer", .radius = 20});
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
    // Records the kind of mark as text, since a pixmap cannot be told apart later; every icon but
    // Link counts as "chevron".
    mark->setProperty("icon", trailing == Icon::Link ? "link" : "chevron");
    mark->setPixmap(iconPixmap(trailing, 20, Theme::scheme().onSurfaceVariant));
    row->addWidget(mark);
}

}  // namespace lirma
