#pragma once

#include "core/secret.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"

class QLabel;
class QLineEdit;

namespace lirma {

// Names the new wallet before the PIN step.
class NameWalletScreen : public PageScaffold {
    Q_OBJECT
public:
    NameWalletScreen(ScreenEnv& env, SecretText mnemonic);
    ~NameWalletScreen() override;
    void pageShown() override;

private:
    void submit();
    ScreenEnv& env_;
    SecretText mnemonic_;
    QLineEdit* name_;
    QLabel* error_;
};

}  // namespace lirma
