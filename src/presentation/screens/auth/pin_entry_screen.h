#pragma once

#include <QString>
#include <exception>
#include <optional>

#include "core/task.h"

#include "core/secret.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"

class QLabel;
class QLineEdit;

namespace lirma {

class Spinner;
struct PinCheck;

enum class PinMode { login, verify, change };

// Asks for the PIN: to unlock (login), to confirm an action (verify, closes with true), or to
// change it (change, closes with the outcome).
class PinEntryScreen : public PageScaffold {
    Q_OBJECT
public:
    PinEntryScreen(ScreenEnv& env, PinMode mode);
    ~PinEntryScreen() override;

    PinMode mode() const { return mode_; }
    void pageShown() override;

private:
    QCoro::Task<> tryBiometric();
    // The typed PIN, taken out of the field, with the busy state shown.
    SecretText takeTypedPin();
    void onTextChanged(const QString& text);
    // The typed PIN checked with the busy state shown; nothing when the check failed with an
    // error (already shown) or the screen is gone.
    QCoro::Task<std::optional<PinCheck>> verifyTypedPin();
    QCoro::Task<> handleVerifyPin();
    QCoro::Task<> handleChangePin();
    void showFailure(const PinCheck& check);
    void showError(std::exception_ptr error);
    void setBusy(bool busy);
    void setError(const QString& error);

    ScreenEnv& env_;
    PinMode mode_;
    QString digits_;
    QString currentPin_;
    bool newPinStep_ = false;
    bool busy_ = false;
    QLabel* title_;
    QLineEdit* field_;
    QLabel* error_;
    Spinner* spinner_;
};

}  // namespace lirma
