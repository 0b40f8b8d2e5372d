/*
 * Checks how a container builds, shares, replaces, rebuilds and disposes provider instances, and
 * how notifiers and asynchronous values publish their states. The providers are constants at
 * namespace scope, while the instances belong to the container a test creates, so tests use the
 * same providers without sharing instances. A small integer notifier stands at the centre: other
 * providers derive from it or watch it, and its disposal log shows in which order holders went.
 */
#include "state/provider_container.h"

#include <qcoro/qcorotimer.h>
#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "state/async_value.h"
#include "state/future_notifier.h"
#include "support/event_wait.h"

namespace lirma {
namespace {

// Gives tests a public way to change the state, and records its tag on disposal when a log was
// passed. The log is not owned and has to outlive the counter, which holds because tests declare
// the vector before the container.
class Counter : public StateNotifier<int> {
public:
    explicit Counter(int start = 0, std::vector<std::string>* disposals = nullptr,
                     std::string tag = {})
        : StateNotifier(start), disposals_(disposals), tag_(std::move(tag)) {}
    void increment() { setState(state() + 1); }
    void set(int v) { setState(v); }

protected:
    void onDispose() override {
        if (disposals_) disposals_->push_back(tag_);
    }

private:
    std::vector<std::string>* disposals_;
    std::string tag_;
};

struct Service {
    std::string label;
};

int serviceBuilds = 0;
const Provider<Service> serviceProvider{"serviceProvider", [](Ref&) {
                                            ++serviceBuilds;
                                            return std::make_shared<Service>(Service{"default"});
                                        }};
const Provider<Counter> counterProvider{"counterProvider",
                                        [](Ref&) { return std::make_shared<Counter>(); }};
// The key is parsed as a number, so "3" starts at 3, while a key such as "a" would make
// `std::stoi` throw. Tests that use names as keys override the family first.
const ProviderFamily<Counter> counterFamily{"counterFamily", [](Ref&, const std::string& key) {
                                                return std::make_shared<Counter>(std::stoi(key));
                                            }};

// Derived: the parity of the counter, republished only when it changes.
const Provider<ValueNotifier<bool>> evenProvider{
    "evenProvider",
    [](Ref& ref) { return derive<bool>(ref, counterProvider, [](int v) { return v % 2 == 0; }); }};
// Rebuilt whenever the counter publishes: starts at ten times the counter.
const Provider<Counter> scaledProvider{"scaledProvider", [](Ref& ref) {
                                           // `watch` ties this provider to the counter, so a
                                           // publish replaces the whole instance; a counter set to
                                           // 4 gives a new one starting at 40.
                                           auto source = ref.watch(counterProvider);
                                           return std::make_shared<Counter>(source->state() * 10);
                                       }};

TEST(ProviderContainer, BuildsLazilyOnceAndSharesTheInstance) {
    serviceBuilds = 0;
    ProviderContainer c;
    EXPECT_FALSE(c.exists(serviceProvider));
    EXPECT_EQ(serviceBuilds, 0);
    auto a = c.read(serviceProvider);
    auto b = c.read(serviceProvider);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(serviceBuilds, 1);

    EXPECT_EQ(c.read(counterFamily("3"))->state(), 3);
    // A member is found by its key within the family, so asking for "3" again yields the same
    // instance and "4" a different one.
    EXPECT_EQ(c.read(counterFamily("3")).get(), c.read(counterFamily("3")).get());
    EXPECT_NE(c.read(counterFamily("3")).get(), c.read(counterFamily("4")).get());

    ProviderContainer other;  // containers never share instances
    EXPECT_NE(other.read(serviceProvider).get(), a.get());
}

TEST(ProviderContainer, OverridesReplaceFactoriesAndMustComeBeforeTheFirstRead) {
    auto fixed = std::make_shared<Service>(Service{"fixed"});
    ProviderContainer c({serviceProvider.overrideWithValue(fixed),
                         counterFamily.overrideWith([](Ref& ref, const std::string& key) {
                             EXPECT_EQ(ref.key(), key);
                             return std::make_shared<Counter>(100 + std::stoi(key));
                         })});
    EXPECT_EQ(c.read(serviceProvider).get(), fixed.get());
    EXPECT_EQ(c.read(counterFamily("7"))->state(), 107);

    // This read builds the counter, after which it can no longer be overridden. The family is
    // refused too: its member "7" was built above, and one built member is enough.
    c.read(counterProvider);
    EXPECT_THROW(c.addOverride(counterProvider.overrideWith(
                     [](Ref&) { return std::make_shared<Counter>(5); })),
                 std::logic_error);
    EXPECT_THROW(c.addOverride(counterFamily.overrideWith(
                     [](Ref&, const std::string&) { return std::make_shared<Counter>(); })),
                 std::logic_error);
}

// The two factories name each other, so one provider has to be declared before it is defined. The
// factories run at the first read, not at initialization.
extern const Provider<Service> cycleA;
const Provider<Service> cycleB{"cycleB", [](Ref& ref) { return ref.read(cycleA); }};
const Provider<Service> cycleA{"cycleA", [](Ref& ref) { return ref.read(cycleB); }};

TEST(ProviderContainer, ReportsCyclesAndKeepsProvidersOfOneNameApart) {
    ProviderContainer c;
    // Reading B runs A's factory, which asks for B while B is still being built. The container
    // throws instead of recursing, and the failed build leaves no entry for A.
    EXPECT_THROW(c.read(cycleB), std::logic_error);
    EXPECT_FALSE(c.exists(cycleA));

    // The provider object is the identity; an equal name shares nothing, whatever the type.
    const Provider<Service> twin{"serviceProvider",
                                 [](Ref&) { return std::make_shared<Service>(Service{"twin"}); }};
    const Provider<Counter> other{"serviceProvider",
                                  [](Ref&) { return std::make_shared<Counter>(3); }};
    EXPECT_NE(c.read(serviceProvider).get(), c.read(twin).get());
    EXPECT_EQ(c.read(twin)->label, "twin");
    EXPECT_EQ(c.read(other)->state(), 3);
    // An override replaces its own provider only.
    ProviderContainer overridden({twin.overrideWithValue(std::make_shared<Service>(Service{"x"}))});
    EXPECT_EQ(overridden.read(twin)->label, "x");
    EXPECT_EQ(overridden.read(serviceProvider)->label, "default");
}

TEST(StateNotifier, PublishesToListenersUntilTheHandleOrTheHolderGoes) {
    auto counter = std::make_shared<Counter>();
    std::vector<int> seen;
    {
        // The final `true` delivers the current state at once, which is why 0 comes before 1 and
        // 2. Leaving the block destroys the handle and ends the listening.
        Subscription sub = counter->listen([&](const int& v) { seen.push_back(v); }, true);
        counter->increment();
        counter->increment();
    }
    counter->increment();  // handle gone: not seen
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));

    Subscription late = counter->listen([&](const int& v) { seen.push_back(v); });
    counter.reset();  // the handle outlives the holder: resetting it is harmless
    late.reset();
    EXPECT_FALSE(late.active());
}

TEST(StateNotifier, ListenersMayCancelOthersAndDisposalFreezesTheState) {
    Counter counter;
    std::vector<std::string> calls;
    Subscription second;
    Subscription first = counter.listen([&](const int&) {
        calls.push_back("first");
        second.reset();
    });
    second = counter.listen([&](const int&) { calls.push_back("second"); });
    // Cancelling takes effect within the round being delivered: `first` runs and resets `second`
    // before its turn, so "second" is not logged.
    counter.increment();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

    const AliveToken token = counter.aliveToken();
    EXPECT_TRUE(token.alive());
    counter.dispose();
    // After disposal a set is dropped without an error: the state stays at the 1 from the
    // increment and no listener is called.
    counter.set(42);
    EXPECT_EQ(counter.state(), 1);
    EXPECT_FALSE(counter.mounted());
    EXPECT_FALSE(token.alive());
    EXPECT_EQ(calls.size(), 1u);
}

TEST(ProviderContainer, DerivedValuesRecomputeAndPublishOnlyOnChange) {
    ProviderContainer c;
    auto even = c.read(evenProvider);
    std::vector<bool> seen;
    // The container's `listen` reports the current value unless told otherwise, unlike the
    // notifier's own, so `false` keeps the initial true out of `seen`.
    Subscription sub = c.listen(
        evenProvider, [&](const bool& v) { seen.push_back(v); }, false);
    auto counter = c.read(counterProvider);
    counter->set(2);  // still even: nothing published
    // From 2 to 3 publishes false, 3 to 5 nothing as both are odd, and 5 to 6 true. The holder in
    // `even` stays the live one: a derived value is updated in place, not rebuilt.
    counter->set(3);
    counter->set(5);
    counter->set(6);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(even->state());
}

TEST(ProviderContainer, WatchersAreRebuiltAndContainerListenersFollowThem) {
    ProviderContainer c;
    std::vector<int> seen;
    Subscription sub = c.listen(scaledProvider, [&](const int& v) { seen.push_back(v); });
    auto firstScaled = c.read(scaledProvider);
    // Publishing 4 disposes the scaled counter and builds one starting at 40. The test's own
    // pointer keeps the old object in memory, but it is no longer mounted.
    c.read(counterProvider)->set(4);
    EXPECT_NE(c.read(scaledProvider).get(), firstScaled.get());
    EXPECT_FALSE(firstScaled->mounted());
    c.read(scaledProvider)->increment();
    EXPECT_EQ(seen, (std::vector<int>{0, 40, 41}));

    // Invalidating the source rebuilds both; the listener follows again.
    c.invalidate(counterProvider);
    EXPECT_EQ(seen.back(), 0);
    sub.reset();
    c.read(counterProvider)->set(9);
    EXPECT_EQ(seen.back(), 0);
}

TEST(ProviderContainer, InvalidatingAFamilyMemberDisposesItAndBuildsAFreshOne) {
    std::vector<std::string> disposals;
    ProviderContainer c({counterFamily.overrideWith([&](Ref&, const std::string& key) {
        return std::make_shared<Counter>(0, &disposals, key);
    })});
    auto a = c.read(counterFamily("a"));
    auto b = c.read(counterFamily("b"));
    // Moves the old member away from the factory's 0, so 5 and then 0 in `seen` tell the old
    // member from its replacement.
    a->set(5);
    std::vector<int> seen;
    Subscription sub = c.listen(counterFamily("a"), [&](const int& v) { seen.push_back(v); });
    c.invalidate(counterFamily("a"));
    EXPECT_EQ(disposals, (std::vector<std::string>{"a"}));
    EXPECT_EQ(seen, (std::vector<int>{5, 0}));  // the listener moved to the new member
    EXPECT_EQ(c.read(counterFamily("b")).get(), b.get());

    // Invalidating the family reaches both members; the second "a" is the replacement built after
    // the first invalidation.
    c.invalidate(counterFamily);
    EXPECT_EQ(disposals, (std::vector<std::string>{"a", "a", "b"}));
}

TEST(ProviderContainer, EndingTheContainerDisposesNewestFirst) {
    std::vector<std::string> disposals;
    Subscription outlives;
    {
        ProviderContainer c({counterFamily.overrideWith([&](Ref&, const std::string& key) {
            return std::make_shared<Counter>(0, &disposals, key);
        })});
        c.read(counterFamily("old"));
        c.read(counterFamily("new"));
        outlives = c.listen(counterFamily("old"), [](const int&) {});
    }
    EXPECT_EQ(disposals, (std::vector<std::string>{"new", "old"}));
    outlives.reset();  // safe after the container is gone
}

TEST(AsyncValue, HoldsOneOfThreeForms) {
    auto loading = AsyncValue<int>::loading();
    auto data = AsyncValue<int>::data(7);
    auto error = AsyncValue<int>::error(LirmaException("No active node"));
    EXPECT_TRUE(loading.isLoading());
    EXPECT_EQ(data.value(), 7);
    // Asking for a value in another form throws `std::logic_error`, while `valueOrNull` answers
    // with a null pointer for callers that have not checked the form.
    EXPECT_THROW(loading.value(), std::logic_error);
    EXPECT_EQ(error.errorText(), "Exception: No active node");
    EXPECT_EQ(error.valueOrNull(), nullptr);
    auto describe = [](const AsyncValue<int>& v) {
        return v.when([](int x) { return std::to_string(x); }, [] { return std::string("..."); },
                      [](const std::string& e) { return "!" + e; });
    };
    EXPECT_EQ(describe(loading), "...");
    EXPECT_EQ(describe(data), "7");
    EXPECT_EQ(describe(error), "!Exception: No active node");
}

// The failure is thrown after the wait, so it arrives through the task and not from the call
// itself. The timer is a local of the coroutine and lives across the suspension.
QCoro::Task<int> delayed(int value, bool fail) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(5);
    co_await timer;
    if (fail) throw LirmaException("boom");
    co_return value;
}

TEST(FutureNotifier, PublishesLoadingThenDataOrError) {
    auto ok = std::make_shared<FutureNotifier<int>>([] { return delayed(3, false); });
    auto bad = std::make_shared<FutureNotifier<int>>([] { return delayed(0, true); });
    auto dropped = std::make_shared<FutureNotifier<int>>([] { return delayed(1, false); });
    EXPECT_TRUE(ok->state().isLoading());
    dropped.reset();  // finishing after the holder is gone must not touch it
    ASSERT_TRUE(test::waitUntil([&] { return ok->state().hasValue() && bad->state().hasError(); }));
    EXPECT_EQ(ok->state().value(), 3);
    EXPECT_EQ(bad->state().errorText(), "Exception: boom");
    // Gives the dropped notifier's task more time to finish, so a write to the destroyed holder
    // would come up inside this test.
    test::waitFor(20);
}

}  // namespace
}  // namespace lirma
