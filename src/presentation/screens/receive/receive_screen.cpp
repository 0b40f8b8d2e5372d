/*
 * Shows the active wallet's address as a QR code and as text, or a plain notice when there is no
 * wallet. The constructor only subscribes to the wallet provider, and render() builds the whole
 * body from the value it receives. Each run replaces the widget in content_, so nothing in the
 * body has to be updated in place.
 */
#include "presentation/screens/receive/receive_screen.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/theme.h"
#include "presentation/widgets/address_display.h"
#include "presentation/widgets/qr_code_widget.h"
#include "presentation/widgets/responsive_center.h"
#include "state/provider_container.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

ReceiveScreen::ReceiveScreen(ScreenEnv& env) : env_(env) {
    setObjectName("ReceiveScreen");
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::home.pattern)); });
    // The handle is stored in the page, because the callback captures this and must not run once
    // the page is gone.
    subscription_ = env_.container->listen(
        activeWalletProvider, [this](const std::optional<WalletModel>& wallet) { render(wallet); });
}

void ReceiveScreen::render(const std::optional<WalletModel>& wallet) {
    if (content_) {
        // deleteLater() waits for the event loop, so without hiding it the old content could
        // appear beside the new. On the first run content_ is null and this is skipped.
        content_->hide();
        content_->deleteLater();
    }
    if (!wallet) {
        setTitleBarVisible(false);
        auto* none = new QLabel(tr("No wallet"));
        none->setObjectName("noWallet");
        none->setAlignment(Qt::AlignCenter);
        setTextStyle(none, TextStyle::BodyLarge, "muted");
        content_ = none;
        bodyLayout()->addWidget(content_);
        return;
    }
    // Undoes the hiding done by an earlier run without a wallet.
    setTitleBarVisible(true);
    setTitle(tr("Receive"));

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addStretch();
    auto* name = new QLabel(QString::fromStdString(wallet->name()), column);
    name->setObjectName("walletName");
    name->setAlignment(Qt::AlignCenter);
    // By default QLabel guesses the format, and a wallet named <b>x</b> would be drawn as markup
    // instead of as typed.
    name->setTextFormat(Qt::PlainText);
    setTextStyle(name, TextStyle::HeadlineSmall);
    layout->addWidget(name);
    layout->addSpacing(8);

    auto* panel = new QFrame(column);
    panel->setObjectName("qrPanel");
    panel->setProperty("card", "white");
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(16, 16, 16, 16);
    // One string feeds both the QR code and the text below, so the two cannot differ.
    const QString address = QString::fromStdString(wallet->address());
    panelLayout->addWidget(new QrCodeWidget(address, 220, panel));
    auto* shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 4);
    // Alpha out of 255, higher in the dark theme. It is read once per render().
    shadow->setColor(QColor(0, 0, 0, Theme::isDark() ? 120 : 45));
    panel->setGraphicsEffect(shadow);
    layout->addWidget(panel, 0, Qt::AlignHCenter);
    layout->addSpacing(8);

    layout->addWidget(new AddressDisplay(address, false, column));
    auto* hint = new QLabel(tr("Tap address to copy"), column);
    hint->setObjectName("copyHint");
    hint->setAlignment(Qt::AlignCenter);
    setTextStyle(hint, TextStyle::BodySmall, "muted");
    layout->addWidget(hint);
    layout->addStretch();

    content_ = new ResponsiveCenter(column, Theme::kMaxContentWidth, 24);
    bodyLayout()->addWidget(content_);
}

}  // namespace lirma
