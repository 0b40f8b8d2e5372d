// "Lock after": the wallet locks after the chosen minutes without input, input in between
// starts the count again, Off never locks, and a machine that slept past the limit is locked
// by its first input. The clock is a fake one, and a "minute" of the setting lasts 40 ms of it
// (and of the real timers) here.

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>

#include "app/idle_lock.h"
#include "app/lifecycle_lock.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/provider_container.h"
#include "state/providers/preferences_provider.h"
#include "support/await_task.h"
#include "support/event_wait.h"

namespace lirma {
namespace {

using namespace std::chrono_literals;

struct IdleFixture : ::testing::Test {
    IdleFixture() {
        RouteTable t;
        for (auto def : {routes::home, routes::authPin, routes::receive})
            t.add(def, [](ScreenEnv&, const NoArgs&) { return new PageScaffold; });
        router = std::make_unique<Router>(std::move(t), env);
        env.router = router.get();
        env.container = &container;
        window.setCentralWidget(router->view());
        router->go(routes::home);
        router->push(routes::receive);
    }
    void choose(int minutes) {
        Preferences next = container.read(preferencesProvider)->state();
        next.lockAfterMinutes = minutes;
        test::awaitTask(container.read(preferencesProvider)->update(next));
    }
    bool locked() const { return router->stackPaths() == std::vector<std::string>{"/auth/pin"}; }

    ProviderContainer container;
    ScreenEnv env;
    std::unique_ptr<Router> router;
    QMainWindow window;
    std::chrono::system_clock::time_point now{std::chrono::hours(1000)};
    static constexpr auto kMinute = 40ms;
};

TEST_F(IdleFixture, LocksAfterTheChosenMinutesWithoutInput) {
    EXPECT_EQ(container.read(preferencesProvider)->state().lockAfterMinutes, 5) << "the default";
    LifecycleLock lifecycle(router.get());
    IdleLock idle(
        container, &lifecycle, [&] { return now; }, kMinute);
    choose(1);
    ASSERT_TRUE(idle.active());

    // Input before the minute is over starts it again.
    now += 30ms;
    test::waitFor(30);
    idle.noteInput();
    now += 30ms;
    test::waitFor(60);
    EXPECT_FALSE(locked());
    // A minute without input: the timer's next look finds it over.
    now += 11ms;
    test::waitFor(int(kMinute.count()) * 2);
    EXPECT_TRUE(locked());
}

TEST_F(IdleFixture, OffNeverLocksAndSleepLocksOnTheFirstInput) {
    LifecycleLock lifecycle(router.get());
    IdleLock idle(
        container, &lifecycle, [&] { return now; }, kMinute);
    choose(0);
    EXPECT_FALSE(idle.active());
    now += 24h;
    idle.noteInput();
    test::waitFor(int(kMinute.count()) * 3);
    EXPECT_FALSE(locked());

    // Fifteen minutes; the machine sleeps an hour (no timer ran meanwhile): the first input
    // after waking locks instead of counting from there.
    choose(15);
    now += 1h;
    idle.noteInput();
    EXPECT_TRUE(locked());
}

}  // namespace
}  // namespace lirma
