/*
 * Drives a LifecycleLock over a real Router, first by calling its hide and resume handlers
 * directly, then through the events of a window it watches. The fixture gives every route an empty
 * scaffold, so results are compared as plain stack paths. The lock remembers a hide, and the next
 * resume uses that up, replacing the whole stack with the PIN page if there is something to lock.
 */
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>

#include "app/lifecycle_lock.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "support/event_wait.h"

namespace lirma {
namespace {

struct LockFixture : ::testing::Test {
    LockFixture() {
        RouteTable t;
        for (auto def : {routes::home, routes::authPin, routes::onboardingCreate, routes::receive})
            t.add(def, [](ScreenEnv&, const NoArgs&) { return new PageScaffold; });
        router = std::make_unique<Router>(std::move(t), env);
        // The router is built with env, so env can point back at it only afterwards.
        env.router = router.get();
        window.setCentralWidget(router->view());
        window.resize(400, 600);
    }
    ScreenEnv env;
    std::unique_ptr<Router> router;
    // Destroyed first, being declared last: the window owns its central widget, so the router's
    // view goes before the router itself.
    QMainWindow window;
};

TEST_F(LockFixture, ReturnFromHiddenLocksOnceAWalletHasItsPin) {
    for (const char* initial : {"/home", "/auth/pin"}) {
        router->go(initial);
        router->push(routes::receive);
        LifecycleLock lock(router.get());
        lock.onResumed();  // a resume without a hide does not lock
        EXPECT_EQ(router->stackPaths().size(), 2u);
        lock.onHidden();
        lock.onResumed();
        EXPECT_EQ(router->stackPaths(), std::vector<std::string>{"/auth/pin"}) << initial;
        // Home can be locked, so staying there on the next resume depends on the hide having been
        // used up.
        router->go(routes::home);
        lock.onResumed();  // the flag was cleared
        EXPECT_EQ(router->currentPath(), "/home");
    }

    // Creating the first wallet: nothing to lock until its PIN is set and home is shown, in
    // the same session. Adding a wallet from home does lock: home lies below.
    router->go(routes::onboardingCreate);
    LifecycleLock lock(router.get());
    EXPECT_FALSE(lock.canLock());
    lock.onHidden();
    lock.onResumed();
    EXPECT_EQ(router->stackPaths(), std::vector<std::string>{"/onboarding/create"});
    router->go(routes::home);
    lock.onHidden();
    lock.onResumed();
    EXPECT_EQ(router->stackPaths(), std::vector<std::string>{"/auth/pin"});
    EXPECT_FALSE(lock.canLock()) << "already locked";
    router->go(routes::home);
    router->push(routes::onboardingCreate);
    EXPECT_TRUE(lock.canLock());
    // Needs no hide before it, unlike onResumed.
    lock.lockNow();
    EXPECT_EQ(router->stackPaths(), std::vector<std::string>{"/auth/pin"});
}

TEST_F(LockFixture, MinimisingOrHidingTheWindowCountsAsHidden) {
    router->go(routes::home);
    LifecycleLock lock(router.get());
    lock.watch(&window);
    window.show();
    test::waitFor(10);
    EXPECT_EQ(router->currentPath(), "/home");  // the first show is no return

    window.showMinimized();
    test::waitFor(10);
    EXPECT_TRUE(lock.wasHidden());
    window.showNormal();
    test::waitFor(10);
    EXPECT_EQ(router->currentPath(), "/auth/pin");

    router->go(routes::home);
    window.hide();
    test::waitFor(10);
    window.show();
    test::waitFor(10);
    EXPECT_EQ(router->currentPath(), "/auth/pin");
    // Nothing is left below the PIN page for a back step to reach.
    EXPECT_FALSE(router->canPop());
}

}  // namespace
}  // namespace lirma
