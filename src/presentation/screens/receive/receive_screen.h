#pragma once

#include <optional>

#include "data/models/wallet_model.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

class QStackedWidget;

namespace lirma {

// The active wallet's address as a QR code and as text that copies itself.
class ReceiveScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit ReceiveScreen(ScreenEnv& env);

private:
    void render(const std::optional<WalletModel>& wallet);

    ScreenEnv& env_;
    QWidget* content_ = nullptr;
    Subscription subscription_;
};

}  // namespace lirma
