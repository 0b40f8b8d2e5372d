#pragma once

#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "core/task.h"

#include "presentation/widgets/dialogs.h"

class QLabel;
class QLineEdit;

namespace lirma {

class AddressBookNotifier;

// Asks a name for one address and saves the pair in the address book. The book's own rules
// decide what is accepted; a refused name is said under the field ("saveContactError") and the
// dialog stays open with what was typed. The name field is "saveContactName".
class SaveContactDialog : public AppDialog {
    Q_OBJECT
public:
    SaveContactDialog(QWidget* anchor, std::shared_ptr<AddressBookNotifier> book,
                      std::string address);

    // Shows the dialog: the saved name, or nothing when the user cancelled.
    static QCoro::Task<std::optional<std::string>> ask(QWidget* anchor,
                                                       std::shared_ptr<AddressBookNotifier> book,
                                                       std::string address);

private:
    QCoro::Task<> save();

    std::shared_ptr<AddressBookNotifier> book_;
    std::string address_;
    QLineEdit* name_;
    QLabel* error_;
};

}  // namespace lirma
