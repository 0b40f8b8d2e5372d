/*
 * Runs the app's own route table in a test window and drives it with simulated clicks and keys.
 * start() has to come first, because lookups go through activeRouter() and activeWindow(), which
 * by default are null until it has built both. click() and type() find their widget under
 * topWidget(), act on it and then call waitFor() before returning. Failures are reported with
 * ADD_FAILURE, which marks the test as failed but lets it run on.
 */
#include "support/screen_harness.h"

#include <QAbstractButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

#include <gtest/gtest.h>

#include "app/route_table.h"
#include "presentation/widgets/page_scaffold.h"

namespace lirma::test {

ScreenHarness::ScreenHarness() {
    env_.openUrl = [this](const QUrl& url) { openedUrls.push_back(url); };
}

ScreenHarness::~ScreenHarness() {
    // The router's view is the window's central widget, which Qt makes the window own, so the
    // router must go while that widget still exists.
    router_.reset();
    window_.reset();
}

void ScreenHarness::start(const std::string& path, int width, int height) {
    window_ = std::make_unique<QMainWindow>();
    window_->setWindowTitle("Lirma Wallet");
    RouteTable table = appRouteTable();
    const std::vector<std::string> known = table.patterns();
    for (const std::string& pattern : stubRoutes_) {
        // A stub never shadows a real screen: a pattern the app's table already has is skipped.
        if (std::find(known.begin(), known.end(), pattern) != known.end()) continue;
        table.addRaw(pattern, [](ScreenEnv&, const PathParams&, const std::any&) {
            return new PageScaffold;
        });
    }
    router_ = std::make_unique<Router>(std::move(table), env_);
    env_.router = router_.get();
    window_->setCentralWidget(router_->view());
    window_->resize(width, height);
    router_->go(path);
    window_->show();
    waitFor();
}

QWidget* ScreenHarness::topWidget() const {
    // While a dialog is visible, find() searches only inside it, and widgets of the page below
    // count as missing.
    for (QDialog* dialog : activeWindow()->findChildren<QDialog*>())
        if (dialog->isVisible()) return dialog;
    return activeRouter()->currentPage();
}

QString ScreenHarness::text(const QString& name) const {
    QWidget* w = find(name);
    if (!w) return "<missing " + name + ">";
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
    return {};
}

void ScreenHarness::click(const QString& name) {
    QWidget* w = find(name);
    if (!w) {
        ADD_FAILURE() << "no visible widget " << name.toStdString();
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->click();
    } else {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    waitFor();
}

void ScreenHarness::type(const QString& name, const QString& text) {
    QWidget* w = find(name);
    if (!w) {
        ADD_FAILURE() << "no visible widget " << name.toStdString();
        return;
    }
    w->setFocus();
    // The keys add to the text already in the field; nothing clears it first.
    QTest::keyClicks(w, text);
    waitFor();
}

void ScreenHarness::key(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    // A dialog is a window of its own, so focus inside it fails this test and the key goes to the
    // dialog itself. The same fallback serves when nothing has focus.
    if (!target || target->window() != activeWindow()) target = topWidget();
    QTest::keyClick(target, Qt::Key(key), modifiers);
    waitFor();
}

bool ScreenHarness::reach(const std::string& wanted, int timeoutMs) {
    const bool reached = waitUntil([&] { return path() == wanted; }, timeoutMs);
    if (!reached) ADD_FAILURE() << "still on " << path() << ", not on " << wanted;
    return reached;
}

bool ScreenHarness::press(const QString& name, int timeoutMs) {
    const bool usable = waitUntil(
        [&] {
            // Looked up afresh at each poll, since the page and its widgets may be replaced during
            // the wait.
            QWidget* w = find(name);
            return w && w->isEnabled();
        },
        timeoutMs);
    if (!usable) {
        ADD_FAILURE() << "no usable widget " << name.toStdString() << " on " << path();
        return false;
    }
    click(name);
    return true;
}

}  // namespace lirma::test
