#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "core/task.h"

class QVBoxLayout;
class QHBoxLayout;
class QPushButton;

namespace lirma {

class DialogRelay : public QObject {
    Q_OBJECT
signals:
    void done(QString id);
};

// A modal dialog with a title, optional text, optional content, and a row of buttons. It is
// shown without a nested event loop: `co_await dialog->run()` gives the id of the button
// pressed, or "" when it was closed another way. The dialog deletes itself when done.
// Dialogs are named "dialog"; buttons are named "dialogButton_" + id.
class AppDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Text, Filled, Danger, DangerText };

    AppDialog(QWidget* anchor, const QString& title, const QString& text = {});

    QPushButton* addButton(const QString& id, const QString& label, Kind kind = Kind::Text);
    QVBoxLayout* contentLayout() const { return content_; }
    // A tap outside (Escape) closes the dialog unless turned off.
    void setDismissible(bool dismissible) { dismissible_ = dismissible; }
    // A button that does not close the dialog by itself (its own handler decides).
    void keepOpenOn(const QString& id) { keepOpen_.push_back(id); }
    void finishWith(const QString& id);
    // Ends the dialog without an answer, dismissible or not (the lock closes every dialog).
    void cancel() { finishWith(QString()); }
    void setTitleIcon(const QPixmap& pixmap);

    QCoro::Task<QString> run();

signals:
    void buttonPressed(QString id);
    void finishedWith(QString id);

protected:
    void reject() override;

private:
    QVBoxLayout* content_;
    QHBoxLayout* buttons_;
    class QLabel* icon_;
    bool dismissible_ = true;
    bool done_ = false;
    std::vector<QString> keepOpen_;
};

}  // namespace lirma
