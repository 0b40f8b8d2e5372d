#pragma once

#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"

namespace lirma {

// The outcome of a transfer: the hash to copy on success, the node's or the failure's text
// otherwise, "Done" home and, after a failure, "Retry" with a fresh form.
class SendResultScreen : public PageScaffold {
    Q_OBJECT
public:
    SendResultScreen(ScreenEnv& env, SendResultArgs args);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScreenEnv& env_;
    SendResultArgs args_;
    QWidget* hashBox_ = nullptr;
};

}  // namespace lirma
