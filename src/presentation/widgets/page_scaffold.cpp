/*
 * Builds a page's title bar and body and decides what back, Enter and refresh do there. The
 * constructor makes the widgets; the setters store modes and callbacks that are looked up when a
 * click or key arrives. The back button and Escape both end in triggerBack, which stops while back
 * is blocked and otherwise runs the page's own action or emits backRequested. A change of back
 * mode or of canPop_ goes through updateBack, which shows or hides the button and then has
 * balanceTitle size the boxes beside the title.
 */
#include "presentation/widgets/page_scaffold.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "presentation/theme.h"
#include "presentation/widgets/page_scroll_area.h"
#include "presentation/widgets/refreshable_list.h"
#include "presentation/widgets/responsive_center.h"

namespace lirma {

PageScaffold::PageScaffold(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    titleBar_ = new QFrame(this);
    titleBar_->setObjectName("titleBar");
    titleBar_->setFixedHeight(64);
    auto* bar = new QHBoxLayout(titleBar_);
    bar->setContentsMargins(8, 8, 8, 8);
    bar->setSpacing(8);

    leftBox_ = new QWidget(titleBar_);
    auto* left = new QHBoxLayout(leftBox_);
    left->setContentsMargins(0, 0, 0, 0);
    backButton_ = new QToolButton(leftBox_);
    backButton_->setObjectName("backButton");
    backButton_->setToolTip(tr("Back"));
    backButton_->setAccessibleName(tr("Back"));
    backButton_->setIcon(makeIcon(Icon::Back));
    backButton_->setIconSize(QSize(24, 24));
    backButton_->setCursor(Qt::PointingHandCursor);
    connect(backButton_, &QToolButton::clicked, this, &PageScaffold::triggerBack);
    left->addWidget(backButton_);
    left->addStretch();

    titleLabel_ = new QLabel(titleBar_);
    titleLabel_->setObjectName("titleLabel");
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setFont(Theme::font(TextStyle::TitleLarge));
    // A title that contains markup characters is shown as typed, not rendered as rich text.
    titleLabel_->setTextFormat(Qt::PlainText);

    rightBox_ = new QWidget(titleBar_);
    actionsLayout_ = new QHBoxLayout(rightBox_);
    actionsLayout_->setContentsMargins(0, 0, 0, 0);
    actionsLayout_->setSpacing(4);
    // The stretch comes first, so the buttons that addAction appends gather at the right edge.
    actionsLayout_->addStretch();

    bar->addWidget(leftBox_);
    bar->addWidget(titleLabel_, 1);
    bar->addWidget(rightBox_);
    root->addWidget(titleBar_);

    auto* body = new QWidget(this);
    body->setObjectName("pageBody");
    bodyLayout_ = new QVBoxLayout(body);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(0);
    root->addWidget(body, 1);
    // Must come last: it reads the button, the bar and both side boxes, which have no value until
    // the lines above have run.
    updateBack();
}

void PageScaffold::setTitle(const QString& title) {
    titleLabel_->setText(title);
    setWindowTitle(title);
}

QString PageScaffold::title() const { return titleLabel_->text(); }

void PageScaffold::setTitleBarVisible(bool visible) { titleBar_->setVisible(visible); }

void PageScaffold::setTitleBarOnlyWithBack(bool only) {
    titleBarOnlyWithBack_ = only;
    updateBack();
}

void PageScaffold::setBackMode(BackMode mode) {
    backMode_ = mode;
    updateBack();
}

// An empty function brings back the default, the backRequested signal.
void PageScaffold::setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

QToolButton* PageScaffold::addAction(Icon icon, const QString& toolTip,
                                     std::function<void()> action, const QString& objectName) {
    auto* button = new QToolButton(rightBox_);
    button->setIcon(makeIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    if (!objectName.isEmpty()) button->setObjectName(objectName);
    connect(button, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
    actionsLayout_->addWidget(button);
    balanceTitle();
    return button;
}

void PageScaffold::setSubmitAction(std::function<void()> action) {
    submitAction_ = std::move(action);
}

// Call it once per page: a second call would add a second pair of shortcuts, and Qt reports a key
// claimed twice in one window as ambiguous instead of activating either.
void PageScaffold::setRefreshAction(std::function<void()> action) {
    // The two shortcuts and refresh() share this one function object, so state it keeps is the
    // same whichever way it is run.
    auto shared = std::make_shared<std::function<void()>>(std::move(action));
    refreshAction_ = shared;
    for (QKeySequence key : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [shared] { (*shared)(); });
    }
}

// True means that an action ran or a shown list was found, not that a fetch began: triggerRefresh
// ignores the call while the list is already refreshing or has no handler.
bool PageScaffold::refresh() {
    if (refreshAction_) {
        (*refreshAction_)();
        return true;
    }
    // A page with tabs holds one list per tab: the one shown is meant.
    for (RefreshableList* list : findChildren<RefreshableList*>()) {
        if (list->isVisibleTo(this)) {
            list->triggerRefresh();
            return true;
        }
    }
    return false;
}

// The click goes through refresh(), which looks for the action or list at that moment, so the
// button can be added before either exists.
QToolButton* PageScaffold::addRefreshButton() {
    return addAction(
        Icon::Refresh, tr("Refresh"), [this] { refresh(); }, "refreshButton");
}

void PageScaffold::takesEnter(QWidget* field) { field->setProperty("takesEnter", true); }

void PageScaffold::setBackBlocked(bool blocked) {
    // Told again on every step of a transaction: only a change starts the wait for the look.
    if (blocked == backBlocked_) return;
    backBlocked_ = blocked;
    if (!blocked) {
        backButton_->setEnabled(true);
        return;
    }
    // Blocked at once (the control and Escape do nothing), disabled in look like every busy
    // look: a transaction that ends sooner changes nothing on the screen.
    QTimer::singleShot(Theme::kBusyLookDelayMs, backButton_, [this] {
        // The flag is read when the timer fires, so a block lifted by then leaves the button
        // enabled.
        if (backBlocked_) backButton_->setEnabled(false);
    });
}

// The scroll area owns the centred content, but nothing owns the scroll area yet: the caller has
// to put it in a layout or give it a parent.
ScrollingColumn makeScrollingColumn(int margin) {
    auto* scroll = new PageScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    scroll->setWidget(new ResponsiveCenter(column, Theme::kMaxContentWidth, margin));
    return {scroll, layout};
}

// Appends to the body and removes nothing, so a second call stacks another scroll area below the
// first.
QVBoxLayout* PageScaffold::setScrollingColumn(int margin) {
    const ScrollingColumn body = makeScrollingColumn(margin);
    body.scroll->setObjectName("pageScroll");
    bodyLayout_->addWidget(body.scroll);
    return body.layout;
}

QVBoxLayout* PageScaffold::setFixedColumn(int margin) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* center = new ResponsiveCenter(column, Theme::kMaxContentWidth, margin, this);
    bodyLayout_->addWidget(center);
    return layout;
}

void PageScaffold::setBackAvailable(bool canPop) {
    canPop_ = canPop;
    updateBack();
}

// Unlike the test in updateBack, this one also needs the title bar, so Escape does not go back on
// a page whose bar is hidden. Visibility is asked relative to the page, so the answer does not
// depend on the page itself being on screen.
bool PageScaffold::backVisible() const {
    return titleBar_->isVisibleTo(const_cast<PageScaffold*>(this)) &&
           (backMode_ == BackMode::Always || (backMode_ == BackMode::WhenCanPop && canPop_));
}

// A custom action replaces the signal: backRequested is not emitted when one is set.
void PageScaffold::triggerBack() {
    if (backBlocked_) return;
    if (backAction_) {
        backAction_();
    } else {
        emit backRequested();
    }
}

void PageScaffold::updateBack() {
    const bool shown =
        backMode_ == BackMode::Always || (backMode_ == BackMode::WhenCanPop && canPop_);
    backButton_->setVisible(shown);
    // Outside this mode the bar is left alone, so the choice made with setTitleBarVisible stands.
    if (titleBarOnlyWithBack_) titleBar_->setVisible(shown);
    balanceTitle();
}

// The title gets the width the boxes leave. In a bar 400 wide with an actions hint of 84, both
// boxes become 84; less 16 of margins and 16 of spacing, the title spans 100 to 300, centred on
// 200. A hint below 48 gives 48.
void PageScaffold::balanceTitle() {
    // Equal side boxes keep the title centred on the window, whatever the actions are.
    int width =
        std::max({48, backButton_->isVisibleTo(leftBox_) ? 40 : 0, rightBox_->sizeHint().width()});
    leftBox_->setFixedWidth(width);
    rightBox_->setFixedWidth(width);
}

void PageScaffold::keyPressEvent(QKeyEvent* event) {
    // While back is blocked, Escape is still consumed here although triggerBack does nothing.
    if (event->key() == Qt::Key_Escape && backVisible()) {
        triggerBack();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // May be null when no child has had the focus; the casts below then give null too, and Enter
    // goes to the submit action.
    QWidget* focus = focusWidget();
    // Outside dialogs a push or tool button ignores Enter and it comes here: the focused
    // button is what the user means, as Space would press it.
    if (enter && (qobject_cast<QPushButton*>(focus) || qobject_cast<QToolButton*>(focus))) {
        auto* button = static_cast<QAbstractButton*>(focus);
        // A disabled button swallows the key, so Enter does not fall through to the submit action.
        if (button->isEnabled()) button->click();
        return;
    }
    if (enter && submitAction_) {
        // Push and tool buttons have already returned above, so the button test here catches the
        // other kinds, such as a check box: Enter on one does not submit the page.
        bool ownsEnter = qobject_cast<QAbstractButton*>(focus) ||
                         qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
                         (focus && focus->property("takesEnter").toBool());
        if (!ownsEnter) {
            submitAction_();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

}  // namespace lirma
