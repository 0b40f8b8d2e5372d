/*
 * Lays out one settings entry as a row: icon, title above subtitle, and a trailing area that
 * setTrailingIcon() and addTrailing() append to. A click reaches the action through the base
 * class's activated signal, and setAction() decides whether the entry looks and behaves like
 * something to press. The subtitle label exists from the start and is hidden while its text is
 * empty.
 */
#include "presentation/screens/settings/settings_tile.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "presentation/theme.h"

namespace lirma {

SettingsTile::SettingsTile(Icon icon, const QString& title, const QString& subtitle,
                           QWidget* parent)
    : ClickableFrame(parent) {
    setObjectName("settingsTile");
    // Connected once; action_ is read when the signal comes, so setAction() may be called later,
    // and an empty action does nothing.
    connect(this, &ClickableFrame::activated, this, [this] {
        // A copy: the action may replace the tile's action or delete the tile.
        if (auto action = action_) action();
    });
    setAttribute(Qt::WA_Hover);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    setMinimumHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    auto* lead = new QLabel(this);
    lead->setPixmap(iconPixmap(icon, 24, Theme::scheme().onSurfaceVariant));
    row->addWidget(lead);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName("tileTitle");
    setTextStyle(titleLabel, TextStyle::BodyLarge);
    texts->addWidget(titleLabel);
    subtitle_ = new QLabel(subtitle, this);
    subtitle_->setObjectName("tileSubtitle");
    // Without this, QLabel could take a subtitle that contains markup for rich text.
    subtitle_->setTextFormat(Qt::PlainText);
    setTextStyle(subtitle_, TextStyle::BodyMedium, "muted");
    subtitle_->setVisible(!subtitle.isEmpty());
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    trailing_ = new QHBoxLayout;
    trailing_->setSpacing(4);
    row->addLayout(trailing_);
}

void SettingsTile::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    setAccessibleDescription(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

// isVisibleTo(this) does not depend on the tile itself being on screen, so the subtitle can be
// read before the page is shown.
QString SettingsTile::subtitle() const {
    return subtitle_->isVisibleTo(this) ? subtitle_->text() : QString();
}

void SettingsTile::setTrailingIcon(Icon icon) {
    auto* label = new QLabel(this);
    label->setPixmap(iconPixmap(icon, 20, Theme::scheme().onSurfaceVariant));
    trailing_->addWidget(label);
}

void SettingsTile::addTrailing(QWidget* widget) { trailing_->addWidget(widget); }

void SettingsTile::setAction(std::function<void()> action) {
    action_ = std::move(action);
    // The member is tested because the parameter has been moved from. An empty action takes the
    // tile out of the Tab order.
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(action_ ? Qt::StrongFocus : Qt::NoFocus);
    // A tile that acts lights up under the pointer and the keyboard focus.
    if (action_) setSurface(this, {.radius = 12, .hover = "surfaceContainerHigh"});
}

}  // namespace lirma
