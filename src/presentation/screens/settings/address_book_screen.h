#pragma once

#include "core/task.h"

#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace lirma {

// The saved recipients: a list to pick from, and a name and an address field to add a contact or
// rename the selected one. A refused change is said under the fields and the fields keep what
// was typed, so nothing is lost to a typing error.
class AddressBookScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit AddressBookScreen(ScreenEnv& env);

    QCoro::Task<> addContact();
    QCoro::Task<> renameSelected();
    QCoro::Task<> deleteSelected();

private:
    void showContacts();
    void selectionChanged();
    QCoro::Task<> run(QCoro::Task<> change);

    ScreenEnv& env_;
    QListWidget* list_;
    QLineEdit* name_;
    QLineEdit* address_;
    QLabel* error_;
    Subscription contactsSub_;
};

}  // namespace lirma
