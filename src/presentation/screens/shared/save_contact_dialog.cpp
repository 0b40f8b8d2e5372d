/*
 * Writes a typed name and a given address into the address book. ask() opens the dialog and waits
 * for run(); Save or Enter starts save() as a detached coroutine, which closes the dialog on
 * success or shows the exception's text under the field on failure.
 */
#include "presentation/screens/shared/save_contact_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/detached_task.h"
#include "presentation/theme.h"
#include "presentation/widgets/wrap_anywhere_label.h"
#include "state/providers/address_book_provider.h"

namespace lirma {

SaveContactDialog::SaveContactDialog(QWidget* anchor, std::shared_ptr<AddressBookNotifier> book,
                                     std::string address)
    : AppDialog(anchor, tr("Save to Address Book")),
      book_(std::move(book)),
      address_(std::move(address)) {
    auto* shown = new WrapAnywhereLabel(QString::fromStdString(address_), this);
    shown->setObjectName("saveContactAddress");
    shown->setFont(Theme::monospaceFont());
    contentLayout()->addWidget(shown);

    auto* label = new QLabel(tr("Name"), this);
    setTextStyle(label, TextStyle::LabelLarge, "muted");
    contentLayout()->addWidget(label);
    name_ = new QLineEdit(this);
    name_->setObjectName("saveContactName");
    name_->setAccessibleName(tr("Contact name"));
    name_->setMaxLength(256);
    label->setBuddy(name_);
    contentLayout()->addWidget(name_);
    error_ = new QLabel(this);
    error_->setObjectName("saveContactError");
    error_->setWordWrap(true);
    error_->setTextFormat(Qt::PlainText);
    setTextStyle(error_, TextStyle::BodySmall, "error");
    error_->hide();
    contentLayout()->addWidget(error_);

    addButton("cancel", tr("Cancel"), Kind::Text);
    addButton("save", tr("Save"), Kind::Filled);
    // The book may still refuse the name, so pressing Save must not close the dialog; save()
    // closes it through finishWith() once the entry is in.
    keepOpenOn("save");
    connect(this, &AppDialog::buttonPressed, this, [this](const QString& id) {
        if (id == "save") startDetached(this, save(), "contact save");
    });
    connect(name_, &QLineEdit::returnPressed, this,
            [this] { startDetached(this, save(), "contact save"); });
    // Focus waits for the next turn of the event loop; with name_ as context the call is dropped
    // if the field has gone by then.
    QTimer::singleShot(0, name_, [field = name_] { field->setFocus(); });
}

QCoro::Task<> SaveContactDialog::save() {
    // One save at a time: a second Enter while the first is being written does nothing.
    if (!name_->isEnabled()) co_return;
    // The dialog can be destroyed while add() is awaited: self tells afterwards whether members
    // may be touched, and the local book keeps the notifier alive meanwhile.
    QPointer<SaveContactDialog> self(this);
    auto book = book_;
    name_->setEnabled(false);
    std::string failure;
    try {
        co_await book->add(name_->text().toStdString(), address_);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!self) co_return;
    if (failure.empty()) {
        finishWith("save");
        co_return;
    }
    name_->setEnabled(true);
    name_->setFocus();
    error_->setText(QString::fromStdString(failure));
    error_->show();
}

QCoro::Task<std::optional<std::string>> SaveContactDialog::ask(
    QWidget* anchor, std::shared_ptr<AddressBookNotifier> book, std::string address) {
    auto* dialog = new SaveContactDialog(anchor, book, address);
    const QString choice = co_await dialog->run();
    if (choice != "save") co_return std::nullopt;
    // Read back from the book, so the caller gets what is stored for the address rather than the
    // typed text.
    co_return book->nameOf(address);
}

}  // namespace lirma
