/*
 * Each click copies the text, swaps the icon and starts a single-shot timer that swaps it back.
 */
#include "presentation/widgets/copy_button.h"

#include <QApplication>
#include <QClipboard>

#include "presentation/theme.h"
#include "presentation/widgets/icons.h"

namespace lirma {

CopyButton::CopyButton(const QString& text, QWidget* parent) : QToolButton(parent), text_(text) {
    setObjectName("copyButton");
    setToolTip(tr("Copy"));
    setAccessibleName(tr("Copy"));
    setIconSize(QSize(18, 18));
    setCursor(Qt::PointingHandCursor);
    revert_.setSingleShot(true);
    revert_.setInterval(2000);
    // Owned by the button: when the sheet is gone the timer is gone too.
    connect(&revert_, &QTimer::timeout, this, [this] { setCopied(false); });
    connect(this, &QToolButton::clicked, this, [this] {
        QApplication::clipboard()->setText(text_);
        setCopied(true);
        // Starting a running timer restarts it: with a second click after 1.5 seconds, the check
        // stays until 3.5 seconds after the first.
        revert_.start();
    });
    // Sets the first icon, as nothing above gives the button one.
    setCopied(false);
}

void CopyButton::setCopied(bool copied) {
    copied_ = copied;
    setIcon(copied ? makeIcon(Icon::Check, &ColorScheme::success)
                   : makeIcon(Icon::Copy, &ColorScheme::onSurfaceVariant));
}

}  // namespace lirma
