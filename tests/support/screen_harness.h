#pragma once

// The app's router in a window, for screen tests and screenshots: navigate, then drive
// widgets found by objectName.
//
//   lirma::test::ScreenHarness app;
//   app.start("/onboarding/create");
//   app.click("importButton");
//   EXPECT_EQ(app.path(), "/onboarding/import");

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/navigation/router.h"
#include "presentation/navigation/screen_env.h"
#include "support/event_wait.h"

namespace lirma {
class PageScaffold;
}

namespace lirma::test {

class ScreenHarness {
public:
    ScreenHarness();
    virtual ~ScreenHarness();

    // A blank stand-in page for a route whose screen is not part of the app yet.
    void addRoute(std::string_view pattern) { stubRoutes_.emplace_back(pattern); }
    // Builds the router and the window and goes to `path`.
    virtual void start(const std::string& path, int width = 480, int height = 820);

    Router& router() { return *activeRouter(); }
    ScreenEnv& env() { return env_; }
    QMainWindow& window() { return *activeWindow(); }
    // Web pages the screens asked to open.
    std::vector<QUrl> openedUrls;

    std::string path() const { return activeRouter()->currentPath(); }
    std::vector<std::string> stack() const { return activeRouter()->stackPaths(); }
    PageScaffold* page() const { return activeRouter()->currentPage(); }

    // The visible widget with this objectName on the current page or the open dialog.
    template <class T = QWidget>
    T* find(const QString& name) const {
        return findIn<T>(topWidget(), name);
    }
    template <class T = QWidget>
    T* findIn(QWidget* root, const QString& name) const {
        if (!root) return nullptr;
        for (T* w : root->findChildren<T*>(name))
            if (w->isVisibleTo(root)) return w;
        return nullptr;
    }
    QWidget* topWidget() const;
    // The text of a label, button or field ("<missing name>" when there is none).
    QString text(const QString& name) const;
    void click(const QString& name);
    void type(const QString& name, const QString& text);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Waits until the current route is `wanted`; a failure says where the app is instead.
    bool reach(const std::string& wanted, int timeoutMs = 20000);
    // Clicks a widget once it is shown and enabled; a failure names it and the route.
    bool press(const QString& name, int timeoutMs = 20000);

protected:
    // The window and router being driven: those built by start() unless a subclass runs
    // another window.
    virtual Router* activeRouter() const { return router_.get(); }
    virtual QMainWindow* activeWindow() const { return window_.get(); }

    ScreenEnv env_;
    std::vector<std::string> stubRoutes_;
    std::unique_ptr<QMainWindow> window_;
    std::unique_ptr<Router> router_;
};

}  // namespace lirma::test
