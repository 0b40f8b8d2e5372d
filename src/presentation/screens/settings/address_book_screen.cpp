/*
 * Shows the saved contacts and edits them through the address book provider. The three buttons
 * each start a coroutine that asks the book for a change and hands the pending task to run(),
 * which reports a failure or clears the fields. The list is not edited directly: the book's
 * listener rebuilds it through showContacts(). Picking a row copies its name and address into the
 * fields.
 */
#include "presentation/screens/settings/address_book_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/detached_task.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "state/provider_container.h"
#include "state/providers/address_book_provider.h"

namespace lirma {

AddressBookScreen::AddressBookScreen(ScreenEnv& env) : env_(env) {
    setObjectName("AddressBookScreen");
    setTitle(tr("Address Book"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::settings.pattern)); });
    QVBoxLayout* column = setFixedColumn(16);

    list_ = new QListWidget(this);
    list_->setObjectName("contactList");
    list_->setAccessibleName(tr("Contacts"));
    column->addWidget(list_, 1);
    connect(list_, &QListWidget::currentRowChanged, this, [this] { selectionChanged(); });

    name_ = new QLineEdit(this);
    name_->setObjectName("contactName");
    name_->setPlaceholderText(tr("Name"));
    name_->setAccessibleName(tr("Contact name"));
    column->addWidget(name_);
    address_ = new QLineEdit(this);
    address_->setObjectName("contactAddress");
    address_->setPlaceholderText(tr("lirma1…"));
    address_->setAccessibleName(tr("Contact address"));
    column->addWidget(address_);

    error_ = new QLabel(this);
    error_->setObjectName("contactError");
    error_->setWordWrap(true);
    error_->setTextFormat(Qt::PlainText);
    error_->hide();
    column->addWidget(error_);

    auto* buttons = new QHBoxLayout;
    // Takes a member function pointer so the three buttons share one wiring. The click handler
    // copies this pointer, because the helper and its arguments are gone by the time a button is
    // pressed.
    const auto button = [&](const char* name, const QString& text, auto method) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this,
                [this, method] { startDetached(this, (this->*method)(), "address book change"); });
        buttons->addWidget(b);
    };
    button("addContactButton", tr("Add"), &AddressBookScreen::addContact);
    button("renameContactButton", tr("Rename"), &AddressBookScreen::renameSelected);
    button("deleteContactButton", tr("Delete"), &AddressBookScreen::deleteSelected);
    column->addLayout(buttons);

    if (env_.container) {
        contactsSub_ =
            env_.container->read(addressBookProvider)->listen([this](const std::vector<Contact>&) {
                showContacts();
            });
    }
    // Fills the list once at construction, without relying on the listener for it.
    showContacts();
}

// Rebuilds the list from scratch, so the selection is lost and a row must be picked again before
// another rename or delete.
void AddressBookScreen::showContacts() {
    list_->clear();
    if (!env_.container) return;
    for (const Contact& contact : env_.container->read(addressBookProvider)->state()) {
        auto* item =
            new QListWidgetItem(QString::fromStdString(contact.name + "\n" + contact.address));
        // The visible text joins name and address with a line break, so each is also stored alone
        // for the handlers to read back.
        item->setData(Qt::UserRole, QString::fromStdString(contact.address));
        item->setData(Qt::AccessibleTextRole, QString::fromStdString(contact.name));
        list_->addItem(item);
    }
}

void AddressBookScreen::selectionChanged() {
    QListWidgetItem* item = list_->currentItem();
    // Having no current row leaves the fields as they are, which protects text being typed.
    if (!item) return;
    name_->setText(item->data(Qt::AccessibleTextRole).toString());
    address_->setText(item->data(Qt::UserRole).toString());
}

QCoro::Task<> AddressBookScreen::run(QCoro::Task<> change) {
    // The screen can be destroyed while the change is pending; this pointer then becomes null and
    // the code after the wait touches no member.
    QPointer<AddressBookScreen> self(this);
    std::string failure;
    try {
        // A failed task throws here, where its message can be caught and shown.
        co_await std::move(change);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!self) co_return;
    error_->setText(QString::fromStdString(failure));
    error_->setVisible(!failure.empty());
    if (failure.empty()) {
        name_->clear();
        address_->clear();
    }
}

QCoro::Task<> AddressBookScreen::addContact() {
    auto book = env_.container->read(addressBookProvider);
    co_await run(book->add(name_->text().toStdString(), address_->text().toStdString()));
}

QCoro::Task<> AddressBookScreen::renameSelected() {
    auto book = env_.container->read(addressBookProvider);
    QListWidgetItem* item = list_->currentItem();
    // The contact is identified by the selected row, not by the address field. The address is
    // copied out before the change starts, since a rebuild of the list deletes the item. With no
    // selection an empty address is passed.
    const std::string address = item ? item->data(Qt::UserRole).toString().toStdString() : "";
    co_await run(book->rename(address, name_->text().toStdString()));
}

QCoro::Task<> AddressBookScreen::deleteSelected() {
    auto book = env_.container->read(addressBookProvider);
    QListWidgetItem* item = list_->currentItem();
    const std::string address = item ? item->data(Qt::UserRole).toString().toStdString() : "";
    // Nothing may use the screen after this wait, because run() also returns when the screen is
    // gone.
    co_await run(book->remove(address));
}

}  // namespace lirma
