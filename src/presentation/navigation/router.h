// The router: how screens are reached.
//
//   * Every location of the app is declared once in src/presentation/navigation/routes.h as a
//   `RouteDef<Args>`:
//     a path pattern ("/wallet/:id") plus the C++ type of its argument. `NoArgs` routes take
//     none; path-parameter routes build their path from the argument; the others carry the
//     argument object along. Navigation is typed: `router.push(routes::nameWallet,
//     NameWalletArgs{phrase})` compiles only with the right argument, so a route can never be
//     built with a missing or wrong one. Plain paths (`router.go("/auth/pin")`) work for
//     routes without an argument object; a path that needs one throws `RouteError`.
//   * Which screen a route shows is one line in src/app/route_table.cpp, in the declared order:
//         table.add(routes::receive, [](ScreenEnv& env, const NoArgs&) {
//             return new ReceiveScreen(env); });
//   * go() replaces the whole stack; push() puts a page on top; pushForResult() does the same
//     and gives an awaitable `QCoro::Task<QVariant>` resolved with the value the page is popped
//     with (an invalid QVariant when it is left any other way); pop(value) closes the top page;
//     canPop() tells whether a page lies below. All three build the page before they return, so
//     a page that cannot be built throws `RouteError` at the call, never inside a task.
//   * Screens derive from `PageScaffold` (src/presentation/widgets/page_scaffold.h). A popped
//     or replaced page is unmounted at once (`isMounted()` turns false) and deleted later, so
//     a coroutine that resumes after an await checks `isMounted()` through a QPointer.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStackedWidget>
#include <QVariant>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/task.h"

namespace lirma {

class PageScaffold;
class Router;
struct ScreenEnv;

// A navigation that cannot be built: unknown path, missing or wrong argument.
class RouteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using PathParams = std::map<std::string, std::string>;

// The argument of a route that takes none.
struct NoArgs {};

// An argument type that lives in the path (":name" segments) provides both directions.
template <class Args>
concept PathArgs = requires(const Args& a, const PathParams& p) {
    { a.pathParams() } -> std::convertible_to<PathParams>;
    { Args::fromPathParams(p) } -> std::convertible_to<Args>;
};

// A concrete place to navigate to: a path and the argument object travelling with it.
struct Location {
    std::string path;
    std::any extra;
};

// Replaces ":name" segments of a pattern; throws when a parameter is missing or empty.
std::string fillPattern(std::string_view pattern, const PathParams& params);
// Matches a path against a pattern; fills params on success.
bool matchPattern(std::string_view pattern, std::string_view path, PathParams& params);

template <class Args>
struct RouteDef {
    std::string_view pattern;

    Location location(const Args& args) const {
        if constexpr (PathArgs<Args>) {
            return Location{fillPattern(pattern, args.pathParams()), {}};
        } else if constexpr (std::is_same_v<Args, NoArgs>) {
            return Location{std::string(pattern), {}};
        } else {
            return Location{std::string(pattern), std::any(args)};
        }
    }
    Location location() const requires std::is_same_v<Args, NoArgs> {
        return Location{std::string(pattern), {}};
    }
};

// The ordered table of routes and the screen each one builds.
class RouteTable {
public:
    using Builder = std::function<PageScaffold*(ScreenEnv&, const PathParams&, const std::any&)>;

    template <class Args, class Fn>
    void add(const RouteDef<Args>& def, Fn build) {
        entries_.push_back(
            Entry{std::string(def.pattern),
                  [build](ScreenEnv& env, const PathParams& params, const std::any& extra) {
                      return build(env, argsFrom<Args>(params, extra));
                  }});
    }

    // A route by its pattern alone, for tools that stand in for screens.
    void addRaw(std::string pattern, Builder build) {
        entries_.push_back(Entry{std::move(pattern), std::move(build)});
    }

    struct Match {
        const std::string* pattern = nullptr;
        PathParams params;
        const Builder* builder = nullptr;
    };
    // The first route, in declaration order, whose pattern matches the path.
    std::optional<Match> match(std::string_view path) const;
    std::vector<std::string> patterns() const;

private:
    template <class Args>
    static Args argsFrom(const PathParams& params, const std::any& extra) {
        if constexpr (PathArgs<Args>) {
            return Args::fromPathParams(params);
        } else if constexpr (std::is_same_v<Args, NoArgs>) {
            return NoArgs{};
        } else {
            if (const Args* args = std::any_cast<Args>(&extra)) return *args;
            throw RouteError("missing or wrong route argument");
        }
    }

    struct Entry {
        std::string pattern;
        Builder build;
    };
    std::vector<Entry> entries_;
};

// Completes once with the value a pushed page is closed with.
class PageCompletion : public QObject {
    Q_OBJECT
signals:
    void completed(QVariant value);
};

// The stack of pages shown in one QStackedWidget.
class Router : public QObject {
    Q_OBJECT
public:
    Router(RouteTable table, ScreenEnv& env, QObject* parent = nullptr);
    ~Router() override;

    // The widget that shows the top page; put it in the window.
    QStackedWidget* view() const { return view_.data(); }

    void go(const Location& location);
    void go(const std::string& path) { go(Location{path, {}}); }
    template <class Args>
    void go(const RouteDef<Args>& def, const Args& args) {
        go(def.location(args));
    }
    void go(const RouteDef<NoArgs>& def) { go(def.location()); }

    void push(const Location& location);
    void push(const std::string& path) { push(Location{path, {}}); }
    template <class Args>
    void push(const RouteDef<Args>& def, const Args& args) {
        push(def.location(args));
    }
    void push(const RouteDef<NoArgs>& def) { push(def.location()); }

    QCoro::Task<QVariant> pushForResult(const Location& location);
    QCoro::Task<QVariant> pushForResult(const std::string& path) {
        return pushForResult(Location{path, {}});
    }
    template <class Args>
    QCoro::Task<QVariant> pushForResult(const RouteDef<Args>& def, const Args& args) {
        return pushForResult(def.location(args));
    }
    QCoro::Task<QVariant> pushForResult(const RouteDef<NoArgs>& def) {
        return pushForResult(def.location());
    }

    void pop(const QVariant& value = {});
    bool canPop() const { return pages_.size() > 1; }

    // For tests and the lifecycle lock: the path of every page, bottom first.
    std::vector<std::string> stackPaths() const;
    std::string currentPath() const;
    PageScaffold* currentPage() const;

    // Leaves the page, or goes to `fallback` when there is nothing below (the common back rule).
    void popOr(const std::string& fallback);

signals:
    void locationChanged(QString path);

private:
    struct Page {
        std::string path;
        QPointer<PageScaffold> screen;
        std::shared_ptr<PageCompletion> completion;
    };
    PageScaffold* build(const Location& location);
    // Builds the page (throwing before the stack is touched) and shows it on top.
    void place(const Location& location, std::shared_ptr<PageCompletion> completion);
    void unmount(Page& page, const QVariant& value);
    void showTop();

    RouteTable table_;
    ScreenEnv& env_;
    QPointer<QStackedWidget> view_;
    std::vector<Page> pages_;
};

}  // namespace lirma
