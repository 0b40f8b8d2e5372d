/*
 * Drives a Router over a small table of probe screens, then checks the app's own route table and
 * the pattern functions by themselves. Each probe keeps a string made from its route and the
 * arguments its builder received, so reading the top page's string tells both which builder ran
 * and what reached it. Navigation is judged by that string, by the list of stacked paths, and by
 * the value delivered to a coroutine that waits on a pushed page.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/route_table.h"
#include "core/detached_task.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "support/event_wait.h"

namespace lirma {
namespace {

// A screen that records what it was built with.
class ProbeScreen : public PageScaffold {
public:
    // The parameter shadows the member of the same name: the initializer moves from the parameter,
    // so any later use of the text has to go through the member.
    explicit ProbeScreen(std::string what) : what(std::move(what)) {}
    std::string what;
};

// Router and environment refer to each other: the router is constructed from env, and env then
// gets a plain, non-owning pointer back. The router is declared after env, so it is destroyed
// first.
struct RouterFixture : ::testing::Test {
    RouterFixture() {
        RouteTable t;
        t.add(routes::home, [](ScreenEnv&, const NoArgs&) { return new ProbeScreen("home"); });
        t.add(routes::onboardingName, [](ScreenEnv&, const NameWalletArgs& a) {
            return new ProbeScreen("name:" + a.mnemonic.copy());
        });
        t.add(routes::wallet,
              [](ScreenEnv&, const WalletArgs& a) { return new ProbeScreen("wallet:" + a.id); });
        // std::to_string turns the bool into "1" or "0", so a success with an empty hash gives
        // "result:1:".
        t.add(routes::sendResult, [](ScreenEnv&, const SendResultArgs& a) {
            return new ProbeScreen("result:" + std::to_string(a.success) + ":" + a.txhash);
        });
        t.add(routes::proposal, [](ScreenEnv&, const ProposalArgs& a) {
            return new ProbeScreen("proposal:" + a.id);
        });
        t.add(routes::authPinVerify,
              [](ScreenEnv&, const NoArgs&) { return new ProbeScreen("verify"); });
        // The table is moved into the router, so every route must be added before this line. The
        // back pointer can only be set once the router exists.
        router = std::make_unique<Router>(std::move(t), env);
        env.router = router.get();
    }
    // The view has no window here to own it.
    ~RouterFixture() override { delete router->view(); }
    // The cast is unchecked. It holds because every route in this table builds a ProbeScreen; a
    // route added with another page type would break it. Call this only after a first navigation
    // has put a page on the stack.
    std::string top() const { return static_cast<ProbeScreen*>(router->currentPage())->what; }

    ScreenEnv env;
    std::unique_ptr<Router> router;
};

TEST_F(RouterFixture, BuildsScreensFromPathParametersAndArgumentObjects) {
    struct Case {
        Location location;
        std::string built;
    };
    // A wallet is reached in two ways: through the route object, which fills the id into the path,
    // and through a bare path with an empty argument, where the id must be read back out of
    // "/wallet/1700000000000".
    const Case cases[] = {
        {routes::wallet.location(WalletArgs{"abc"}), "wallet:abc"},
        {Location{"/wallet/1700000000000", {}}, "wallet:1700000000000"},
        {routes::proposal.location(ProposalArgs{"12"}), "proposal:12"},
        {routes::onboardingName.location(NameWalletArgs{"w1 w2"}), "name:w1 w2"},
        {routes::sendResult.location(SendResultArgs{true, {}, {}}), "result:1:"},
        {routes::home.location(), "home"},
    };
    // All cases share one router, so the size check also shows that go() replaces the stack
    // instead of adding to it: after the sixth case it still holds one path.
    for (const Case& c : cases) {
        router->go(c.location);
        EXPECT_EQ(top(), c.built) << c.location.path;
        EXPECT_EQ(router->stackPaths().size(), 1u);
    }
    EXPECT_EQ(router->currentPath(), "/home");
}

TEST_F(RouterFixture, RefusesRoutesWithoutTheirArgument) {
    router->go(routes::home);
    // A plain path for a route that carries an argument object, a wrong object, an unknown path
    // and an empty path parameter: none of them builds, and the stack stays as it was.
    EXPECT_THROW(router->go("/onboarding/name"), RouteError);
    // The path is right but the std::any holds SetPinArgs where the builder takes NameWalletArgs,
    // so the type of the argument has to be checked and not just its presence.
    EXPECT_THROW(router->go(Location{"/onboarding/name", std::any(SetPinArgs{"a", "b"})}),
                 RouteError);
    EXPECT_THROW(router->go("/nowhere"), RouteError);
    EXPECT_THROW(router->go(routes::wallet, WalletArgs{""}), RouteError);
    // A slash in the id would turn "/wallet/:id" into the three segments of "/wallet/a/b", which
    // the pattern no longer matches.
    EXPECT_THROW(router->go(routes::wallet, WalletArgs{"a/b"}), RouteError);
    // A pushed page that cannot be built fails at the call too, not inside a task nobody awaits.
    EXPECT_THROW(router->push("/onboarding/name"), RouteError);
    EXPECT_THROW(static_cast<void>(router->pushForResult("/nowhere")), RouteError);
    EXPECT_EQ(router->stackPaths(), std::vector<std::string>{"/home"});
    EXPECT_EQ(top(), "home");
}

TEST_F(RouterFixture, PushAwaitsThePopValueAndGoResolvesPendingPushes) {
    router->go(routes::home);
    EXPECT_FALSE(router->canPop());

    // Two levels of emptiness are needed: no optional value means the push is still pending, while
    // an optional holding an invalid QVariant means it ended without a result.
    std::optional<QVariant> result;
    // The coroutine reaches its captures through the lambda object, so the lambda is a named local
    // that outlives the suspension, not a temporary.
    auto waiter = [&]() -> QCoro::Task<void> {
        result = co_await router->pushForResult(routes::authPinVerify);
    };
    // The page is expected on the stack as soon as this returns, so the coroutine must run up to
    // its first suspension without help from the event loop.
    startDetached(nullptr, waiter(), "push waiter");
    EXPECT_TRUE(router->canPop());
    EXPECT_EQ(top(), "verify");
    // A QPointer turns null when its object is destroyed, which lets the test observe the later
    // deletion without holding a dangling pointer.
    QPointer<PageScaffold> verify = router->currentPage();
    EXPECT_TRUE(verify->isMounted());
    router->pop(true);
    EXPECT_FALSE(verify->isMounted());  // unmounted at once, deleted later
    EXPECT_EQ(top(), "home");
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }, 5000));
    EXPECT_EQ(*result, QVariant(true));
    ASSERT_TRUE(test::waitUntil([&] { return verify.isNull(); }, 5000));

    // A page replaced by go() resolves its waiter with no value.
    result.reset();
    // With the first value cleared above, has_value() can only turn true again through this second
    // push.
    startDetached(nullptr, waiter(), "push waiter");
    router->go(routes::wallet, WalletArgs{"x"});
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }, 5000));
    EXPECT_FALSE(result->isValid());
    EXPECT_EQ(router->stackPaths(), std::vector<std::string>{"/wallet/x"});
    EXPECT_FALSE(router->canPop());
    router->pop();  // nothing below: no effect
    EXPECT_EQ(top(), "wallet:x");
}

TEST_F(RouterFixture, BackControlPopsOrFallsBack) {
    router->go(routes::home);
    router->push(routes::wallet, WalletArgs{"a"});
    ASSERT_TRUE(router->currentPage()->backVisible());
    router->currentPage()->triggerBack();
    EXPECT_EQ(router->stackPaths(), std::vector<std::string>{"/home"});
    // Only "/home" is left, so there is nothing to pop and the fallback replaces it: the result is
    // one path, not "/wallet/b" on top of "/home".
    router->popOr("/wallet/b");
    EXPECT_EQ(router->stackPaths(), std::vector<std::string>{"/wallet/b"});
}

// The app's table holds every location once, in the order the app declares them; the first
// matching pattern wins, so "/send/confirm" must never be shadowed by a looser pattern before it.
TEST(AppRouteTable, HoldsEveryRouteInDeclaredOrder) {
    const std::vector<std::string> expected = {"/onboarding/create",
                                               "/onboarding/backup",
                                               "/onboarding/import",
                                               "/onboarding/name",
                                               "/onboarding/pin",
                                               "/auth/pin",
                                               "/auth/pin-verify",
                                               "/auth/pin-change",
                                               "/home",
                                               "/wallet/:id",
                                               "/send",
                                               "/send/confirm",
                                               "/send/result",
                                               "/receive",
                                               "/host",
                                               "/host/collateral",
                                               "/host/collateral/deposit",
                                               "/host/collateral/withdraw",
                                               "/host/collateral/confirm",
                                               "/host/collateral/result",
                                               "/host/grant",
                                               "/host/grant/confirm",
                                               "/host/grant/result",
                                               "/host/unjail",
                                               "/host/governance",
                                               "/host/governance/:id",
                                               "/settings",
                                               "/settings/nodes",
                                               "/settings/security",
                                               "/settings/address-book"};
    const RouteTable table = appRouteTable();
    EXPECT_EQ(table.patterns(), expected);
    // "/host/governance" comes earlier in the table but has one segment fewer, so the search
    // passes it and stops at the pattern with the id.
    const auto proposal = table.match("/host/governance/7");
    ASSERT_TRUE(proposal);
    EXPECT_EQ(*proposal->pattern, "/host/governance/:id");
    EXPECT_EQ(proposal->params.at("id"), "7");
}

// The refusals cover one segment too many, one too few, and an equal count with a differing
// literal. fillPattern is the reverse step, putting a value in place of ":id".
TEST(RoutePattern, MatchesWholeSegmentsOnly) {
    PathParams params;
    EXPECT_TRUE(matchPattern("/wallet/:id", "/wallet/42", params));
    EXPECT_EQ(params.at("id"), "42");
    EXPECT_FALSE(matchPattern("/wallet/:id", "/wallet/42/x", params));
    EXPECT_FALSE(matchPattern("/wallet/:id", "/wallet", params));
    EXPECT_FALSE(matchPattern("/host/governance/:id", "/host/collateral", params));
    EXPECT_TRUE(matchPattern("/host/collateral", "/host/collateral", params));
    EXPECT_EQ(fillPattern("/host/governance/:id", {{"id", "12"}}), "/host/governance/12");
}

}  // namespace
}  // namespace lirma
