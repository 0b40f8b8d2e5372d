/*
 * Declares a screen that leads from the jailed check through authentication to the outcome,
 * keeping its progress in a few flags next to the widgets they control.
 */
#pragma once

#include <QString>

#include <string>

#include "core/task.h"

#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace lirma {

struct ScreenEnv;
class Spinner;
class TxResultView;

// Checks whether the active wallet's validator is jailed and, only then, sends the unjail.
class UnjailScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit UnjailScreen(ScreenEnv& env);

private:
    void showCheck();
    void refreshView();
    QCoro::Task<void> confirm();
    QCoro::Task<void> execute();
    void retry();

    ScreenEnv& env_;
    std::string address_;
    std::string valoper_;
    QStackedWidget* stack_;
    QWidget* confirmHost_;
    QVBoxLayout* confirmLayout_;
    TxResultView* result_;
    // Null while the check is loading. Set and reset together with progress_, which refreshView
    // relies on.
    QPushButton* button_ = nullptr;
    Spinner* progress_ = nullptr;
    Subscription sub_;
    Subscription stateSub_;
    Subscription backGuard_;

    // Also false when the validator was not found, so true is the one value that allows sending.
    bool jailed_ = false;
    bool authenticating_ = false;
    bool executing_ = false;
    bool showResult_ = false;
    Subscription follow_;
};

}  // namespace lirma
