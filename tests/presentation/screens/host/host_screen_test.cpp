/*
 * Drives the host hub in a running app: entries are found by object name, tapped, and judged by
 * what lands on the router's stack or in the list of opened URLs. Each test calls start() itself,
 * so the fixture can add the home route after the base set-up and before any navigation.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QUrl>

#include "core/config/deployment_settings.h"
#include "host_fixture.h"

namespace lirma {
namespace {

class HubTest : public test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        app.addRoute(routes::home.pattern);  // a stand-in until the home screen is routed
    }
    QWidget* entry(const char* name) { return await(name); }
};

TEST_F(HubTest, FiveEntriesInOrderAndTheTrackerOpensInTheBrowser) {
    start("/host");
    EXPECT_EQ(router->currentPage()->title(), "For Host");
    const std::pair<const char*, const char*> entries[] = {
        {"entry_collateral", "Collateral"}, {"entry_grant", "Grant Permissions"},
        {"entry_unjail", "Unjail"},         {"entry_governance", "Governance"},
        {"entry_tracker", "Tracker"},
    };
    // Each entry must lie strictly below the one before it. Starting at -1 lets a first card at y
    // 0 pass.
    int lastY = -1;
    for (auto [name, title] : entries) {
        QWidget* card = entry(name);
        // Fatal, because the next lines dereference the card.
        ASSERT_TRUE(card) << name;
        EXPECT_EQ(card->findChild<QLabel*>("entryTitle")->text(), title);
        EXPECT_GT(card->y(), lastY) << name;
        lastY = card->y();
    }
    EXPECT_EQ(entry("entry_tracker")->findChild<QLabel*>("entrySubtitle")->text(),
              "Professional Dashboard");
    EXPECT_EQ(entry("entry_tracker")->findChild<QLabel*>("entryMark")->property("icon"), "link");

    tap(entry("entry_tracker"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString().toStdString(), std::string(deployment::kTrackerUrl));
    EXPECT_EQ(router->currentPath(), "/host");  // the hub stays

    tap(entry("entry_collateral"));
    EXPECT_EQ(router->stackPaths(), (std::vector<std::string>{"/host", "/host/collateral"}));
}

TEST_F(HubTest, BackPopsOrGoesHome) {
    start("/home");
    router->push(routes::host);
    test::waitFor();
    router->currentPage()->triggerBack();
    EXPECT_EQ(router->stackPaths(), std::vector<std::string>{"/home"});
    // go() leaves "/host" alone on the stack, so back has nothing to pop and must lead to "/home"
    // instead.
    router->go(routes::host);  // reached with nothing below
    router->currentPage()->triggerBack();
    EXPECT_EQ(router->stackPaths(), std::vector<std::string>{"/home"});
}

}  // namespace
}  // namespace lirma
