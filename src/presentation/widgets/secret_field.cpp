#include "presentation/widgets/secret_field.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace lirma {

void clearSecretField(QLineEdit* field) {
    if (!field) return;
    // setText, unlike clear(), also drops the undo and redo history.
    field->setText(QString());
}

void clearSecretField(QPlainTextEdit* field) {
    if (!field) return;
    field->setPlainText(QString());  // also drops the undo and redo history
    field->document()->clearUndoRedoStacks();
}

}  // namespace lirma
