#pragma once

#include <qcoro/qcorotask.h>

#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

class QLabel;
class QPushButton;

namespace lirma {

// The outcome of a transfer: the hash to copy on success, the node's or the failure's text
// otherwise, "Done" home and, after a failure, "Retry" with a fresh form. After a success to an
// address that is not in the address book, "Save to Address Book" asks a name for it; once
// saved, the name shows in place of the button.
class SendResultScreen : public PageScaffold {
    Q_OBJECT
public:
    SendResultScreen(ScreenEnv& env, SendResultArgs args);

    QCoro::Task<> saveRecipient();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRecipient();

    ScreenEnv& env_;
    SendResultArgs args_;
    QWidget* hashBox_ = nullptr;
    QPushButton* saveContact_ = nullptr;
    QLabel* savedAs_ = nullptr;
    Subscription contactsSub_;
};

}  // namespace lirma
