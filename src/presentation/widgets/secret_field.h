#pragma once

class QLineEdit;
class QPlainTextEdit;

namespace lirma {

// Empties a field that held a phrase, a word of one or a PIN, together with its undo and redo
// history (an undo would otherwise bring the secret back, and the history keeps copies of it).
// Call it when the field's text has been taken (on submit) and when the screen goes.
void clearSecretField(QLineEdit* field);
void clearSecretField(QPlainTextEdit* field);

}  // namespace lirma
