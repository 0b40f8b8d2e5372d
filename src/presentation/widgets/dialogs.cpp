/*
 * Builds a modal dialog and reports how it ended as a button id. Buttons, `reject` and `cancel`
 * all end in `finishWith`, which lets only the first ending through. `run` opens the dialog and
 * turns that ending into an awaitable result. Since the dialog deletes itself on closing, callers
 * must not use its pointer after the result arrives.
 */
#include "presentation/widgets/dialogs.h"

#include <qcoro/qcorosignal.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "presentation/theme.h"

namespace lirma {

AppDialog::AppDialog(QWidget* anchor, const QString& title, const QString& text)
    : QDialog(anchor ? anchor->window() : nullptr) {
    setObjectName("dialog");
    setWindowTitle(title);
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(320);
    setMaximumWidth(560);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 24, 24, 16);
    root->setSpacing(16);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    icon_ = new QLabel(this);
    // Hidden, the label takes no room in the title row until `setTitleIcon` shows it.
    icon_->hide();
    head->addWidget(icon_);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName("dialogTitle");
    titleLabel->setFont(Theme::font(TextStyle::HeadlineSmall));
    titleLabel->setWordWrap(true);
    head->addWidget(titleLabel, 1);
    root->addLayout(head);

    if (!text.isEmpty()) {
        auto* textLabel = new QLabel(text, this);
        textLabel->setObjectName("dialogText");
        // Plain text shows any markup in the message literally instead of rendering it.
        textLabel->setTextFormat(Qt::PlainText);
        textLabel->setWordWrap(true);
        textLabel->setFont(Theme::font(TextStyle::BodyMedium));
        setStyleProperty(textLabel, "tone", "muted");
        root->addWidget(textLabel);
    }
    content_ = new QVBoxLayout;
    content_->setSpacing(12);
    root->addLayout(content_);

    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(8);
    // The leading stretch pushes the buttons to the end of the row.
    buttons_->addStretch();
    root->addLayout(buttons_);
}

void AppDialog::setTitleIcon(const QPixmap& pixmap) {
    icon_->setPixmap(pixmap);
    icon_->show();
}

QPushButton* AppDialog::addButton(const QString& id, const QString& label, Kind kind) {
    auto* button = new QPushButton(label, this);
    button->setObjectName("dialogButton_" + id);
    button->setCursor(Qt::PointingHandCursor);
    // An auto-default button could be pressed by Enter typed in a content field.
    button->setAutoDefault(false);
    switch (kind) {
        case Kind::Text:
            button->setProperty("variant", "text");
            break;
        case Kind::Filled:
            break;
        case Kind::Danger:
            button->setProperty("variant", "danger");
            break;
        case Kind::DangerText:
            button->setProperty("variant", "dangerText");
            break;
    }
    buttons_->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, id] {
        // Handlers run before the dialog closes, so they can still read its content. One may also
        // call `finishWith` with another id; the call on the next line then finds the dialog done
        // and changes nothing.
        emit buttonPressed(id);
        if (std::find(keepOpen_.begin(), keepOpen_.end(), id) == keepOpen_.end()) finishWith(id);
    });
    return button;
}

void AppDialog::finishWith(const QString& id) {
    if (done_) return;
    // Set before the signal, so that a handler that ends the dialog again returns at the check
    // above.
    done_ = true;
    emit finishedWith(id);
    // Not close(): that goes through reject(), which a dialog that may not be dismissed
    // refuses, and the dialog would stay open after its own button.
    QDialog::done(id.isEmpty() ? Rejected : Accepted);
}

// Escape and the window's close button arrive here; `cancel` does not, and so works on a dialog
// that is not dismissible.
void AppDialog::reject() {
    if (!dismissible_) return;
    finishWith(QString());
}

QCoro::Task<QString> AppDialog::run() {
    // The result travels through a relay that outlives the dialog's deletion.
    auto relay = std::make_shared<DialogRelay>();
    connect(this, &AppDialog::finishedWith, relay.get(), &DialogRelay::done);
    // A dialog deleted with its parent screen counts as closed without an answer.
    connect(this, &QObject::destroyed, relay.get(), [r = relay.get()] { emit r->done(QString()); });
    open();
    // The first emission decides. After a button press `finishedWith` comes before `destroyed`, so
    // the empty id of the latter cannot replace the answer.
    const QString id = co_await qCoro(relay.get(), &DialogRelay::done);
    co_return id;
}

}  // namespace lirma
