#pragma once

#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"

class QLabel;
class QLineEdit;

namespace lirma {

// Names the new wallet before the PIN step.
class NameWalletScreen : public PageScaffold {
    Q_OBJECT
public:
    NameWalletScreen(ScreenEnv& env, std::string mnemonic);
    ~NameWalletScreen() override;
    void pageShown() override;

private:
    void submit();
    ScreenEnv& env_;
    std::string mnemonic_;
    QLineEdit* name_;
    QLabel* error_;
};

}  // namespace lirma
