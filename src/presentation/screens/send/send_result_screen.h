#pragma once

#include "core/task.h"

#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/providers/tx_action_provider.h"
#include "state/state_notifier.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace lirma {

// The outcome of a transfer, followed to its block: while pending, the hash to copy and no way to
// send again; once confirmed, its block and the hash; after a certain failure, its text and
// "Retry" with a fresh form. "Done" goes home. After a confirmed transfer to an address that is
// not in the address book, "Save to Address Book" asks a name for it; once saved, the name shows
// in place of the button.
class SendResultScreen : public PageScaffold {
    Q_OBJECT
public:
    SendResultScreen(ScreenEnv& env, SendResultArgs args);

    QCoro::Task<> saveRecipient();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRecipient();
    void render(const TxActionState& state);

    ScreenEnv& env_;
    SendResultArgs args_;
    std::string txhash_;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    Subscription follow_;
    QWidget* hashBox_ = nullptr;
    QPushButton* saveContact_ = nullptr;
    QLabel* savedAs_ = nullptr;
    Subscription contactsSub_;
};

}  // namespace lirma
