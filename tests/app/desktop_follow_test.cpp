// What the app takes from the desktop: the light/dark preference of the desktop portal (read at
// start and followed through its change signal, on a real session bus with a stand-in portal),
// the user's theme choice over it, and the notice when funds arrive on a wallet.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusVariant>

#include "app/desktop_color_scheme.h"
#include "app/desktop_notifications.h"
#include "app/funds_arrival_watch.h"
#include "app/theme_follower.h"
#include "presentation/theme.h"
#include "state/providers/balance_provider.h"
#include "state/providers/preferences_provider.h"
#include "support/app_harness.h"
#include "support/await_task.h"

namespace lirma {

// The desktop portal's Settings interface as the test's own object on the session bus.
class StandInPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint colorScheme = 1;

public slots:
    QDBusVariant ReadOne(const QString& group, const QString& key) {
        if (group == "org.freedesktop.appearance" && key == "color-scheme") {
            return QDBusVariant(colorScheme);
        }
        return QDBusVariant(QString());
    }

signals:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

namespace {

using test::AppHarness;

class ThemeRestore {
public:
    ThemeRestore() : dark_(Theme::isDark()) {}
    ~ThemeRestore() { Theme::apply(*qApp, dark_); }

private:
    bool dark_;
};

TEST(DesktopColorScheme, ReadsOnlyTheThreeKnownNumbers) {
    const struct {
        QVariant value;
        std::optional<bool> dark;
    } cases[] = {
        {QVariant(1u), true},
        {QVariant(2u), false},
        {QVariant(0u), std::nullopt},
        {QVariant(7u), std::nullopt},
        {QVariant(1), true},  // a signed number from a sloppy portal
        {QVariant(QString("1")), std::nullopt},
        {QVariant::fromValue(QDBusVariant(2u)), false},  // the older "Read" wraps it once more
        {QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(1u)))), true},
        {QVariant(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopColorScheme::fromPortalValue(c.value), c.dark) << c.value.typeName();
    }
}

TEST(ThemeFollower, FollowsThePortalUnlessTheUserChoseATheme) {
    // The portal has a connection of its own, as a separate process would.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "portal");
    if (!bus.isConnected()) GTEST_SKIP() << "no session bus (run through scripts/run-tests.sh)";
    StandInPortal portal;
    ASSERT_TRUE(
        bus.registerObject(DesktopColorScheme::kPath, &portal,
                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    if (!bus.registerService(DesktopColorScheme::kService)) {
        bus.unregisterObject(DesktopColorScheme::kPath);
        QDBusConnection::disconnectFromBus("portal");
        GTEST_SKIP() << "a desktop portal already runs on this bus";
    }
    ThemeRestore restore;
    Theme::apply(*qApp, false);
    ProviderContainer container;
    DesktopColorScheme desktop;
    ThemeFollower follower(*qApp, container, &desktop);

    AppHarness wait;  // only for its event-loop helper
    // Read at start: the portal prefers dark.
    EXPECT_TRUE(test::waitUntil([] { return Theme::isDark(); }));
    // Changed while running.
    emit portal.SettingChanged("org.freedesktop.appearance", "color-scheme", QDBusVariant(2u));
    EXPECT_TRUE(test::waitUntil([] { return !Theme::isDark(); }));
    // Another setting of the portal changes nothing.
    emit portal.SettingChanged("org.freedesktop.appearance", "accent-color", QDBusVariant(1u));
    test::waitFor(50);
    EXPECT_FALSE(Theme::isDark());

    // The user's choice wins over the desktop, and System gives it back.
    auto preferences = container.read(preferencesProvider);
    test::awaitTask(preferences->update({5, ThemeChoice::Dark, true}));
    EXPECT_TRUE(Theme::isDark());
    emit portal.SettingChanged("org.freedesktop.appearance", "color-scheme", QDBusVariant(2u));
    test::waitFor(50);
    EXPECT_TRUE(Theme::isDark());
    test::awaitTask(preferences->update({5, ThemeChoice::System, true}));
    EXPECT_FALSE(Theme::isDark());

    bus.unregisterService(DesktopColorScheme::kService);
    bus.unregisterObject(DesktopColorScheme::kPath);
    QDBusConnection::disconnectFromBus("portal");
}

class RecordedNotifications : public DesktopNotifications {
public:
    void notify(const QString& summary, const QString& body) override {
        shown.push_back((summary + ": " + body).toStdString());
    }
    std::vector<std::string> shown;
};

TEST(FundsArrivalWatch, NotifiesWhenABalanceGoesUpAndTheSettingIsOn) {
    const std::string address = "lirma13wm6a6sea08j7auq63wy42l8fsrwd9jkp4f3yx";
    AppHarness app;
    app.addWallet("1", "Main", address);
    app.setBalance(address, Amount(7'000'000'000));
    app.start("/home");
    ProviderContainer& container = app.container();
    auto notices = std::make_shared<RecordedNotifications>();
    FundsArrivalWatch watch(container, notices);
    auto balance = [&] { return container.read(walletBalanceProvider(address)); };
    auto fetched = [&](const Amount& total) {
        test::awaitTask(balance()->refresh());
        const BalanceModel* now = balance()->state().valueOrNull();
        return now && now->total() == total;
    };
    ASSERT_TRUE(test::waitUntil([&] { return balance()->state().hasValue(); }));
    EXPECT_TRUE(notices->shown.empty()) << "the first balance is no arrival";

    app.setBalance(address, Amount(7'000'000'000), Amount(2'500'000'000));
    ASSERT_TRUE(fetched(Amount(9'500'000'000)));
    EXPECT_EQ(notices->shown, std::vector<std::string>{"Funds received: Main received 2.50 LRM"});

    // Down (a send) and unchanged: nothing.
    app.setBalance(address, Amount(1'000'000'000));
    ASSERT_TRUE(fetched(Amount(1'000'000'000)));
    ASSERT_TRUE(fetched(Amount(1'000'000'000)));
    EXPECT_EQ(notices->shown.size(), 1u);

    // Off in Settings: an arrival is not told.
    test::awaitTask(container.read(preferencesProvider)->update({5, ThemeChoice::System, false}));
    app.setBalance(address, Amount(4'000'000'000));
    ASSERT_TRUE(fetched(Amount(4'000'000'000)));
    EXPECT_EQ(notices->shown.size(), 1u);
}

}  // namespace
}  // namespace lirma

#include "desktop_follow_test.moc"
