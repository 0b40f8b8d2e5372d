// One key press is one action: Enter in every field that submits its page, and Space on every
// focused button that does, pushes the next screen exactly once (a field's own Enter action and
// the page's must never both run).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>

#include "presentation/screens/host/host_fixture.h"
#include "state/providers/balance_provider.h"
#include "support/known_wallet.h"

namespace lirma {
namespace {

using test::FakeResponse;

struct KeyCase {
    const char* name;
    std::string route;                             // where the form is
    std::function<void(test::HostFixture&)> fill;  // fills it in
    const char* control;                           // the focused field or button
    int key;
    std::string pushed;  // the route one press leads to
};

class EnterOnce : public test::HostFixture {
public:
    void TestBody() override {}
};

void fillImport(test::HostFixture& f) {
    const QStringList words = QString::fromStdString(test::kKnownPhrase).split(' ');
    for (int i = 0; i < words.size(); ++i) {
        f.type(QString("wordField_%1").arg(i + 1).toUtf8().constData(), words[i]);
    }
}

TEST(EnterOnceTable, EveryFieldAndButtonThatSubmitsPushesOnce) {
    const std::string other = AddressService::fromMnemonic(MnemonicService::generate());
    auto grantee = [other](test::HostFixture& f) {
        f.type("granteeField", QString::fromStdString(other));
    };
    auto amount = [](test::HostFixture& f) { f.type("amountField", "1"); };
    auto transfer = [other](test::HostFixture& f) {
        ASSERT_TRUE(test::waitUntil(
            [&] { return f.app.container().read(balanceProvider)->state().hasValue(); }));
        f.type("recipientField", QString::fromStdString(other));
        f.type("amountField", "1");
    };
    auto withdraw = [](test::HostFixture& f) {
        ASSERT_TRUE(test::waitUntil([&] {
            auto* label = f.find<QLabel>("currentCollateral");
            return label && label->text().contains("5");
        }));
        f.type("amountField", "1");
    };
    const KeyCase cases[] = {
        {"grant field", "/host/grant", grantee, "granteeField", Qt::Key_Return,
         "/host/grant/confirm"},
        {"grant keypad enter", "/host/grant", grantee, "granteeField", Qt::Key_Enter,
         "/host/grant/confirm"},
        {"grant button", "/host/grant", grantee, "continueButton", Qt::Key_Space,
         "/host/grant/confirm"},
        {"deposit field", "/host/collateral/deposit", amount, "amountField", Qt::Key_Return,
         "/host/collateral/confirm"},
        {"deposit button", "/host/collateral/deposit", amount, "continueButton", Qt::Key_Space,
         "/host/collateral/confirm"},
        {"withdraw field", "/host/collateral/withdraw", withdraw, "amountField", Qt::Key_Return,
         "/host/collateral/confirm"},
        {"send recipient", "/send", transfer, "recipientField", Qt::Key_Return, "/send/confirm"},
        {"send amount", "/send", transfer, "amountField", Qt::Key_Return, "/send/confirm"},
        {"send button", "/send", transfer, "continueButton", Qt::Key_Space, "/send/confirm"},
        {"import last word", "/onboarding/import", fillImport, "wordField_24", Qt::Key_Return,
         "/onboarding/name"},
        {"import button", "/onboarding/import", fillImport, "importButton", Qt::Key_Space,
         "/onboarding/name"},
        {"wallet name", "name", [](test::HostFixture&) {}, "nameField", Qt::Key_Return,
         "/onboarding/pin"},
        {"wallet name button", "name", [](test::HostFixture&) {}, "continueButton", Qt::Key_Space,
         "/onboarding/pin"},
        // A focused button outside a dialog ignores Enter; the page presses it, once.
        {"wallet name button enter", "name", [](test::HostFixture&) {}, "continueButton",
         Qt::Key_Return, "/onboarding/pin"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EnterOnce f;
        f.SetUp();
        f.app.setBalance(f.address, Amount(100'000'000'000));
        f.node.on(
            "GET", "/chain-api/brevicore/inference/collateral/collateral/" + f.address,
            FakeResponse::json({{"amount", {{"denom", "nlirma"}, {"amount", "5000000000"}}}}));
        f.node.on("GET", "/chain-api/brevicore/inference/collateral/unbonding/" + f.address,
                  FakeResponse::error(404));
        if (c.route == "name") {
            f.start("/home");
            f.router->push(routes::onboardingName, NameWalletArgs{test::kKnownPhrase});
        } else {
            f.start("/home");
            f.router->push(c.route);
        }
        test::waitFor();
        c.fill(f);
        QWidget* control = f.await(c.control);
        ASSERT_TRUE(control);
        control->setFocus();
        // Every page shown on top, counted as it comes (a later screen may move on by itself).
        int shown = 0;
        const auto counting =
            QObject::connect(f.router, &Router::locationChanged, f.router,
                             [&](const QString& path) { shown += path.toStdString() == c.pushed; });
        QTest::keyClick(control, Qt::Key(c.key));
        test::waitFor(100);
        QObject::disconnect(counting);
        EXPECT_EQ(shown, 1);
    }
}

// Enter in an earlier word moves on to the next word and does nothing else: no import, no
// complaint about missing words.
TEST(EnterOnceTable, EnterInAWordMovesToTheNextOnly) {
    EnterOnce f;
    f.SetUp();
    f.start("/home");
    f.router->push(routes::onboardingImport);
    test::waitFor();
    auto* first = f.await<QLineEdit>("wordField_1");
    ASSERT_TRUE(first);
    first->setText("abandon");
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    test::waitFor(50);
    EXPECT_EQ(f.path(), "/onboarding/import");
    EXPECT_EQ(f.app.page()->focusWidget(), f.find("wordField_2"));
    EXPECT_EQ(f.find("importErrorBox"), nullptr);
}

}  // namespace
}  // namespace lirma
