#pragma once

#include <QString>
#include <optional>

#include "core/config/amount_reader.h"
#include "core/config/constants.h"
#include "data/models/balance_model.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/async_value.h"
#include "state/state_notifier.h"

class QLabel;
class QLineEdit;

namespace lirma {

class AmountInput;

// The transfer form: recipient, amount in LRM or nlirma, and "Continue" to the confirmation.
class SendScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit SendScreen(ScreenEnv& env);

    AmountUnit unit() const;
    void setUnit(AmountUnit unit);
    void paste();
    void fillMax();
    void submit();

    // The checks of the form; an empty text means the field is fine.
    static QString checkAddress(const QString& text, const std::optional<std::string>& ownAddress);
    static QString checkAmount(const QString& text, AmountUnit unit,
                               const AsyncValue<BalanceModel>& balance);
    // The chain's refusal of the memo in words; empty when it is fine (or empty).
    static QString checkMemo(const QString& text);

private:
    ScreenEnv& env_;
    QLineEdit* recipient_;
    QLabel* recipientError_;
    AmountInput* amount_;
    QLineEdit* memo_;
    QLabel* memoError_;
    AsyncValue<BalanceModel> balance_ = AsyncValue<BalanceModel>::loading();
    Subscription balanceSub_;
};

}  // namespace lirma
