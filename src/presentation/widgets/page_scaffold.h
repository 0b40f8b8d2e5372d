#pragma once

#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "presentation/widgets/icons.h"

class QLabel;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;
class QScrollArea;

namespace lirma {

// A vertically scrolling area whose content is a column centred at most 600 px wide, with no
// parent yet: the page body's scrolling column, and the parts of a page that come and go (a step
// of a flow, a loaded detail).
struct ScrollingColumn {
    QScrollArea* scroll;
    QVBoxLayout* layout;  // the column's; its parent widget is the column
};
ScrollingColumn makeScrollingColumn(int margin = 24);

// The frame of every screen: a title bar (back control, centred title, icon actions) over a
// body. The router mounts and unmounts it; coroutines check `isMounted()` after each await.
//
// Keyboard: Escape runs the back action while the back control is shown; Enter/Return presses
// the focused push or tool button (which ignore it outside dialogs), or else runs
// the submit action (setSubmitAction) unless the focused widget takes it: a button, a
// multi-line field, or a field marked with `takesEnter` (it has an Enter action of its own).
// One key press is one action: no field of a page with a submit action connects returnPressed
// to that same action.
class PageScaffold : public QWidget {
    Q_OBJECT
public:
    enum class BackMode { Hidden, WhenCanPop, Always };

    explicit PageScaffold(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    void setTitleBarVisible(bool visible);
    // Shows the title bar only while the back control is shown (screens without a title).
    void setTitleBarOnlyWithBack(bool only);
    void setBackMode(BackMode mode);
    void setBackAction(std::function<void()> action);
    // While blocked (a transaction in flight) the back control and Escape do nothing, so that
    // the outcome is not left behind; the control looks disabled once the block has lasted
    // Theme::kBusyLookDelayMs.
    void setBackBlocked(bool blocked);
    QToolButton* addAction(Icon icon, const QString& toolTip, std::function<void()> action,
                           const QString& objectName = {});
    void setSubmitAction(std::function<void()> action);
    // What F5 and Ctrl+R do on this page (fetch its chain data again).
    void setRefreshAction(std::function<void()> action);
    // Fetches the page's chain data again, as F5 does: the refresh action, or else the shown
    // pull-to-refresh list. False when the page has nothing to refresh.
    bool refresh();
    // A visible "Refresh" control in the title bar (objectName "refreshButton") that does the same.
    QToolButton* addRefreshButton();
    // Marks a field whose own Enter action (returnPressed) replaces the page's submit action.
    static void takesEnter(QWidget* field);

    // The body: replace its content or add to its layout.
    QVBoxLayout* bodyLayout() const { return bodyLayout_; }
    // A scrolling body whose content is centred in the 600 px column; returns the column's layout.
    QVBoxLayout* setScrollingColumn(int margin = 24);
    // A non-scrolling body centred in the 600 px column; returns the column's layout.
    QVBoxLayout* setFixedColumn(int margin = 24);

    bool isMounted() const { return mounted_; }
    void setMounted(bool mounted) { mounted_ = mounted; }
    // Called by the router: whether a page lies below this one.
    void setBackAvailable(bool canPop);
    bool backVisible() const;
    void triggerBack();

    // Called each time the page becomes the top page.
    virtual void pageShown() {}

signals:
    void backRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateBack();
    void balanceTitle();

    QFrame* titleBar_;
    QToolButton* backButton_;
    QLabel* titleLabel_;
    QWidget* leftBox_;
    QWidget* rightBox_;
    QHBoxLayout* actionsLayout_;
    QVBoxLayout* bodyLayout_;
    BackMode backMode_ = BackMode::WhenCanPop;
    bool canPop_ = false;
    bool mounted_ = false;
    bool titleBarOnlyWithBack_ = false;
    bool backBlocked_ = false;
    std::function<void()> backAction_;
    std::function<void()> submitAction_;
    std::shared_ptr<std::function<void()>> refreshAction_;
};

}  // namespace lirma
