#pragma once

#include <QString>
#include <optional>

#include "core/task.h"

#include "core/secret.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"

class QLabel;
class QStackedWidget;

namespace lirma {

class NumberPad;

// Sets the PIN (twice) when none exists, then stores the new wallet; with a PIN already set
// it stores the wallet at once.
class SetPinScreen : public PageScaffold {
    Q_OBJECT
public:
    SetPinScreen(ScreenEnv& env, SecretText mnemonic, std::string name);
    ~SetPinScreen() override;

    const QString& digits() const { return digits_; }
    bool confirming() const { return confirming_; }
    bool busy() const { return busy_; }
    QString error() const { return error_; }
    // The pad takes the focus, so that typed digits go to it.
    void pageShown() override;

private:
    QCoro::Task<> checkIfPinExists();
    QCoro::Task<> onPinComplete();
    void pressDigit(int digit);
    void pressDelete();
    void render();

    ScreenEnv& env_;
    SecretText mnemonic_;
    std::string name_;
    QString digits_;
    std::optional<QString> firstPin_;
    bool confirming_ = false;
    bool busy_ = false;
    bool pinAlreadySet_ = false;
    QString error_;

    QStackedWidget* pages_;
    QLabel* heading_;
    QLabel* dots_;
    QLabel* errorLabel_;
    QLabel* aloneError_;
    NumberPad* pad_;
};

}  // namespace lirma
