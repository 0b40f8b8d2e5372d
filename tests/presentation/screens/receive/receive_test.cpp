/*
 * Checks the receive screen for the active wallet and for no wallet at all. The QR code is judged
 * by reading it back: the widget is grabbed to an image and handed to the external zbarimg
 * program. Where that program is missing, the other checks still run and the test ends as skipped.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "presentation/navigation/routes.h"
#include "presentation/widgets/page_scaffold.h"
#include "presentation/widgets/qr_code_widget.h"
#include "state/providers/wallet_provider.h"
#include "support/app_harness.h"

namespace lirma {
namespace {

using test::AppHarness;

// Account addresses: "lirma1" and 38 characters.
const std::string kAddressA = "lirma1q8mz7e2yv5x4kqh9dr6tcw3np0s8fj2lua7gxe";
const std::string kAddressB = "lirma1v3nw8k5hxr2c9j7dq0ftp6me4sgzl8yau3kd5w";

// The code must read back as the exact address with a real decoder.
std::string decode(QWidget* qr) {
    // Removes itself with the image when the function returns.
    QTemporaryDir dir;
    const QString file = dir.filePath("receive.png");
    if (!qr->grab().save(file)) return "<not saved>";
    // The texts in angle brackets can never equal an address, so any failure on the way makes the
    // comparison fail and says where it stopped.
    QProcess zbar;
    zbar.start("zbarimg", {"--raw", "-q", file});
    if (!zbar.waitForFinished(10000)) return "<timeout>";
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed().toStdString();
}

TEST(ReceiveScreen, ShowsTheActiveWalletAsAQrCodeThatDecodes) {
    AppHarness app;
    app.addRoute(routes::home.pattern);
    app.addWallet("1", "Main", kAddressA);
    app.addWallet("2", "Savings", kAddressB);
    app.start("/home");
    app.router().push(routes::receive);
    test::waitFor();
    EXPECT_EQ(app.page()->title(), "Receive");
    EXPECT_EQ(app.text("walletName"), "Main");
    EXPECT_EQ(app.text("copyHint"), "Tap address to copy");
    auto* address = app.find("addressDisplay");
    ASSERT_NE(address, nullptr);
    // Whole, not cut, in a window of phone width.
    EXPECT_EQ(app.findIn<QLabel>(address, "addressText")->text(),
              QString::fromStdString(kAddressA));

    const bool haveDecoder = !QStandardPaths::findExecutable("zbarimg").isEmpty();
    ASSERT_NE(app.find("qrCode"), nullptr);
    if (haveDecoder) EXPECT_EQ(decode(app.find("qrCode")), kAddressA);

    // Another active wallet rebuilds the screen.
    app.container().read(walletsProvider)->setActive("2");
    test::waitFor();
    EXPECT_EQ(app.text("walletName"), "Savings");
    if (haveDecoder) EXPECT_EQ(decode(app.find("qrCode")), kAddressB);

    app.key(Qt::Key_Escape);
    EXPECT_EQ(app.path(), "/home");
    // Comes last because GTEST_SKIP() returns from the test: everything that needs no decoder has
    // been checked by then.
    if (!haveDecoder) GTEST_SKIP() << "zbarimg missing: the QR code was not decoded";
}

TEST(ReceiveScreen, WithoutAWalletShowsOnlyText) {
    AppHarness app;
    app.addRoute(routes::home.pattern);
    app.start("/receive");
    EXPECT_EQ(app.text("noWallet"), "No wallet");
    EXPECT_EQ(app.find("titleBar"), nullptr);
    EXPECT_EQ(app.find("qrCode"), nullptr);
}

}  // namespace
}  // namespace lirma
