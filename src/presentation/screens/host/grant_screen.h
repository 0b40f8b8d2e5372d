#pragma once

#include <QString>

#include <optional>
#include <string>

#include "presentation/widgets/page_scaffold.h"

class QLabel;
class QLineEdit;

namespace lirma {

struct ScreenEnv;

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

}  // namespace lirma
