#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include "presentation/theme.h"

namespace lirma {

// Line icons drawn for this app (24-unit grid, round strokes). Add one by giving its SVG
// body in icons.cpp.
enum class Icon {
    Back,
    Settings,
    Wallet,
    Plus,
    ChevronRight,
    Copy,
    Check,
    Lock,
    LockOpen,
    Warning,
    Grid,
    Paste,
    Backspace,
    Close,
    ArrowUp,
    ArrowDown,
    Refresh,
    Receipt,
    Rocket,
    Ballot,
    Key,
    Shield,
    Star,
    Error,
    Success,
    Menu,
    Server,
    Send,
    Fingerprint,
    Link,
    Info,
    Minus,
    Hourglass,
    Question,
    Trash,
};

QPixmap iconPixmap(Icon icon, int size, const QColor& color);
// An icon in a colour of the scheme, read when it is drawn: it follows a theme change.
QIcon makeIcon(Icon icon, QColor ColorScheme::*role = &ColorScheme::onSurface);
// An icon in a fixed colour.
QIcon makeIcon(Icon icon, const QColor& color);
// A filled status dot, `diameter` pixels wide, at the screen's pixel ratio.
QPixmap dotPixmap(const QColor& color, int diameter);

}  // namespace lirma
