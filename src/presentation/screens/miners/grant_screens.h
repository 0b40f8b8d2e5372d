#pragma once

#include <QString>

#include <optional>
#include <string>

#include <qcoro/qcorotask.h>

#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

class QLabel;
class QLineEdit;

namespace lirma {

struct ScreenEnv;
class ConfirmAuthButton;

// The check of the operational key address; empty when it may go on.
QString validateGranteeAddress(const QString& text, const std::optional<std::string>& ownAddress);

// Where the user enters the operational ML key's address.
class GrantScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit GrantScreen(ScreenEnv& env);

private:
    void paste();
    void next();
    void setError(const QString& error);

    ScreenEnv& env_;
    QLineEdit* field_;
    QLabel* error_;
};

// What the grant will sign, and the button that authenticates and sends it.
class GrantConfirmScreen : public PageScaffold {
    Q_OBJECT
public:
    GrantConfirmScreen(ScreenEnv& env, std::string granteeAddress);

private:
    QCoro::Task<void> execute();

    ScreenEnv& env_;
    std::string grantee_;
    ConfirmAuthButton* confirm_;
    Subscription stateSub_;
    Subscription backGuard_;
};

// The outcome of a grant. Done goes back to the hub, Retry to the address entry.
class GrantResultScreen : public PageScaffold {
    Q_OBJECT
public:
    GrantResultScreen(ScreenEnv& env, bool success, const std::string& txhash,
                      const std::string& error);
};

}  // namespace lirma
