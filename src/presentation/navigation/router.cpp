/*
 * Turns paths into screens and keeps them as a stack whose last element is the visible page. A
 * path is split into segments and matched against the route table, and the matching builder makes
 * the screen. Navigation builds first, then edits the stack, then shows the new top, so a failed
 * build leaves the stack as it was. Pages that leave are unmounted after their successor is shown,
 * which also resolves the task of whoever waits for their result.
 */
#include "presentation/navigation/router.h"

#include <qcoro/qcorosignal.h>
#include <QTimer>

#include "presentation/widgets/page_scaffold.h"

namespace lirma {

namespace {

// Empty pieces are dropped, so "/wallet//7/" gives "wallet" and "7", and "/" gives nothing. The
// views point into the argument and must not outlive its text.
std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Taking the pointer by value stores it in the coroutine frame, which keeps the signal's sender
// alive during the wait.
QCoro::Task<QVariant> closingValue(std::shared_ptr<PageCompletion> completion) {
    co_return co_await qCoro(completion.get(), &PageCompletion::completed);
}

}  // namespace

std::string fillPattern(std::string_view pattern, const PathParams& params) {
    std::string out;
    for (std::string_view seg : segments(pattern)) {
        out += '/';
        if (seg.front() == ':') {
            auto it = params.find(std::string(seg.substr(1)));
            // A slash or an empty value would change the segment count, and the finished path
            // would no longer match its own pattern.
            if (it == params.end() || it->second.empty() ||
                it->second.find('/') != std::string::npos)
                throw RouteError("missing or wrong route argument");
            out += it->second;
        } else {
            out += seg;
        }
    }
    return out.empty() ? "/" : out;
}

bool matchPattern(std::string_view pattern, std::string_view path, PathParams& params) {
    auto want = segments(pattern);
    auto have = segments(path);
    if (want.size() != have.size()) return false;
    PathParams found;
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i].front() == ':') {
            found[std::string(want[i].substr(1))] = std::string(have[i]);
        } else if (want[i] != have[i]) {
            return false;
        }
    }
    // Assigned only after every segment has matched, so a failed match leaves the caller's map
    // alone.
    params = std::move(found);
    return true;
}

// With "/wallet/:id" declared before "/wallet/new", the latter is never reached. The result points
// into the table's entries, so adding a route can invalidate it.
std::optional<RouteTable::Match> RouteTable::match(std::string_view path) const {
    for (const Entry& entry : entries_) {
        PathParams params;
        if (matchPattern(entry.pattern, path, params))
            return Match{&entry.pattern, std::move(params), &entry.build};
    }
    return std::nullopt;
}

std::vector<std::string> RouteTable::patterns() const {
    std::vector<std::string> out;
    for (const Entry& entry : entries_) out.push_back(entry.pattern);
    return out;
}

Router::Router(RouteTable table, ScreenEnv& env, QObject* parent)
    : QObject(parent), table_(std::move(table)), env_(env), view_(new QStackedWidget) {
    view_->setObjectName("routerView");
}

Router::~Router() {
    for (Page& page : pages_) unmount(page, {});
}

PageScaffold* Router::build(const Location& location) {
    auto match = table_.match(location.path);
    if (!match) throw RouteError("no route for " + location.path);
    PageScaffold* screen = (*match->builder)(env_, match->params, location.extra);
    screen->setProperty("routePath", QString::fromStdString(location.path));
    // The common back rule; screens with a fixed parent route set their own back action.
    connect(screen, &PageScaffold::backRequested, this, [this, page = QPointer(screen)] {
        // A page that is covered or already popped must not close whichever page is now on top.
        if (page && page == currentPage()) pop();
    });
    return screen;
}

void Router::unmount(Page& page, const QVariant& value) {
    if (page.screen) {
        page.screen->setMounted(false);
        page.screen->hide();
        // Deferred because the screen's own signal may have led here, as with backRequested, and
        // its code is still on the call stack.
        page.screen->deleteLater();
    }
    if (page.completion) {
        // Resolved from the event loop so the awaiting screen never runs inside our stack edit.
        auto completion = page.completion;
        // The lambda's copy keeps the completion alive until the timer fires, even after the page
        // record or the router is gone.
        QTimer::singleShot(0, completion.get(),
                           [completion, value] { emit completion->completed(value); });
    }
}

void Router::showTop() {
    if (pages_.empty() || !view_) return;
    PageScaffold* top = pages_.back().screen;
    if (!top) return;
    // A page uncovered by a pop is already in the view; only a new one is added.
    if (view_->indexOf(top) < 0) view_->addWidget(top);
    view_->setCurrentWidget(top);
    top->setMounted(true);
    // Reads the stack size, so callers must finish editing the stack before calling this.
    top->setBackAvailable(canPop());
    top->pageShown();
    emit locationChanged(QString::fromStdString(pages_.back().path));
}

void Router::go(const Location& location) {
    PageScaffold* screen = build(location);  // throws before the stack is touched
    std::vector<Page> old;
    // Emptying the stack first leaves the new page alone on it, so it is shown without a back
    // action.
    old.swap(pages_);
    pages_.push_back(Page{location.path, screen, nullptr});
    showTop();
    for (auto it = old.rbegin(); it != old.rend(); ++it) unmount(*it, {});
}

void Router::place(const Location& location, std::shared_ptr<PageCompletion> completion) {
    PageScaffold* screen = build(location);  // throws before the stack is touched
    pages_.push_back(Page{location.path, screen, std::move(completion)});
    showTop();
}

void Router::push(const Location& location) { place(location, nullptr); }

// Not a coroutine itself: the page is built, or RouteError thrown, before the task exists.
QCoro::Task<QVariant> Router::pushForResult(const Location& location) {
    auto completion = std::make_shared<PageCompletion>();
    // Passes a copy: the page emits through one pointer while the coroutine listens through the
    // other.
    place(location, completion);
    return closingValue(std::move(completion));
}

void Router::pop(const QVariant& value) {
    // The last page stays, and the value is then dropped.
    if (pages_.size() <= 1) return;
    Page page = std::move(pages_.back());
    pages_.pop_back();
    showTop();
    unmount(page, value);
}

void Router::popOr(const std::string& fallback) {
    if (canPop()) {
        pop();
    } else {
        go(fallback);
    }
}

std::vector<std::string> Router::stackPaths() const {
    std::vector<std::string> out;
    for (const Page& page : pages_) out.push_back(page.path);
    return out;
}

std::string Router::currentPath() const { return pages_.empty() ? "" : pages_.back().path; }

// Also null when the top screen was destroyed elsewhere, since the stack holds only a QPointer.
PageScaffold* Router::currentPage() const {
    return pages_.empty() ? nullptr : pages_.back().screen.data();
}

}  // namespace lirma
