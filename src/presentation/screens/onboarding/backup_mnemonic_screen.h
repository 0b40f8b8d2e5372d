/*
 * Declares a page whose two built steps share one QStackedWidget, one word list and one asked
 * index, while the phrase is held both as a SecretText and as plain strings.
 */
#pragma once

#include <QStringList>

#include "core/secret.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"

class QLabel;
class QLineEdit;
class QStackedWidget;
class QCheckBox;
class QPushButton;

namespace lirma {

// Shows a new 24-word phrase, then asks one word of it back before naming the wallet.
class BackupMnemonicScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit BackupMnemonicScreen(ScreenEnv& env);
    ~BackupMnemonicScreen() override;

    // Hands out a reference into the screen, so it must not outlive it.
    const QStringList& words() const { return words_; }
    int askedIndex() const { return askedIndex_; }

private:
    QWidget* buildPhraseStep();
    QWidget* buildVerifyStep();
    void startVerification();
    void verify();
    void showStep(int step);

    ScreenEnv& env_;
    SecretText phrase_;
    QStringList words_;
    int askedIndex_ = 0;
    // None of these pointers has an initialiser, so each must be assigned before its first use.
    QStackedWidget* steps_;
    QCheckBox* confirm_;
    QPushButton* continue_;
    QLabel* question_;
    QLineEdit* answer_;
    QLabel* error_;
};

}  // namespace lirma
