/*
 * Creates a new seed phrase, shows its words in a numbered grid and asks for one randomly chosen
 * word before handing the phrase to the naming step. The constructor makes the phrase once and
 * splits it into a word list that both the grid and the check read, so the numbers shown and the
 * number asked refer to the same order. The two steps are pages of one stack, and the screen moves
 * forward from the first to the second. Leaving the first page takes a ticked box; leaving the
 * second towards naming takes the right word.
 */
#include "presentation/screens/onboarding/backup_mnemonic_screen.h"
#include "state/flows/create_wallet_flow.h"

#include <openssl/rand.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/bytes.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/theme.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/responsive_center.h"
#include "presentation/widgets/secret_field.h"

namespace lirma {

namespace {

// Uniform in [0, 24) from the system's secure generator (rejection sampling, no modulo bias).
int secureRandomIndex() {
    // 240 is ten times 24, so each index from 0 to 23 comes from exactly ten accepted byte values:
    // 239 gives 23, and 250 is drawn again. Taking 240 to 255 as well would give the indexes 0 to
    // 15 an eleventh chance.
    for (;;) {
        unsigned char byte = 0;
        // RAND_bytes returns 1 on success. Any other result throws, so the initial zero is never
        // used as if it had been drawn.
        if (RAND_bytes(&byte, 1) != 1) throw std::runtime_error("random generator failed");
        if (byte < 240) return byte % 24;
    }
}

}  // namespace

BackupMnemonicScreen::BackupMnemonicScreen(ScreenEnv& env) : env_(env) {
    setObjectName("BackupMnemonicScreen");
    phrase_ = CreateWalletFlow::newPhrase();
    // The length is passed along, so the view need not end in a null byte. Splitting at single
    // spaces puts word number n at index n - 1.
    words_ =
        QString::fromUtf8(phrase_.view().data(), static_cast<qsizetype>(phrase_.size())).split(' ');
    setTitle(tr("Back Up Seed Phrase"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::onboardingCreate.pattern)); });

    // The order of the pages fixes their indexes, 0 for the phrase and 1 for the check, which
    // showStep() relies on. Both pages must be built before showStep() runs, and the word list
    // filled before the grid is built.
    steps_ = new QStackedWidget(this);
    steps_->addWidget(buildPhraseStep());
    steps_->addWidget(buildVerifyStep());
    bodyLayout()->addWidget(steps_);
    showStep(0);
}

BackupMnemonicScreen::~BackupMnemonicScreen() {
    // The destructor body runs before the base class deletes the child widgets, so the answer
    // field still exists and can be cleared.
    clearSecretField(answer_);
    for (QString& word : words_) secureWipe(word);
}

QWidget* BackupMnemonicScreen::buildPhraseStep() {
    const ScrollingColumn step = makeScrollingColumn();
    QVBoxLayout* layout = step.layout;
    // The layout's parent is the widget inside the scroll area, and it becomes the parent of this
    // page's content.
    QWidget* column = layout->parentWidget();

    auto* warning = new QFrame(column);
    warning->setObjectName("backupWarning");
    warning->setProperty("card", "warning");
    auto* warningRow = new QHBoxLayout(warning);
    warningRow->setContentsMargins(16, 16, 16, 16);
    warningRow->setSpacing(12);
    auto* sign = new QLabel(warning);
    sign->setPixmap(iconPixmap(Icon::Warning, 24, Theme::scheme().warning));
    warningRow->addWidget(sign, 0, Qt::AlignTop);
    auto* warningText = new QLabel(tr("Write down these 24 words in order. Never share them. "
                                      "Anyone with this phrase can access your funds."),
                                   warning);
    warningText->setWordWrap(true);
    setTextStyle(warningText, TextStyle::BodyMedium, "warning");
    warningRow->addWidget(warningText, 1);
    layout->addWidget(warning);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < words_.size(); ++i) {
        auto* cell = new QFrame(column);
        cell->setProperty("card", "flat");
        cell->setObjectName(QString("wordCell_%1").arg(i + 1));
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(6);
        auto* number = new QLabel(QString("%1.").arg(i + 1), cell);
        setTextStyle(number, TextStyle::BodySmall, "muted");
        number->setMinimumWidth(22);
        auto* word = new QLabel(words_[i], cell);
        word->setObjectName("word");
        word->setFont(Theme::font(TextStyle::LabelLarge));
        // The words cannot be selected in the label, and so not copied from it with the mouse or
        // keyboard.
        word->setTextInteractionFlags(Qt::NoTextInteraction);
        row->addWidget(number);
        row->addWidget(word, 1);
        // Fills row by row with three words each: i = 7, the eighth word, lands in row 2, column
        // 1, counted from zero. 24 words make eight rows.
        grid->addWidget(cell, i / 3, i % 3);
    }
    layout->addLayout(grid);
    layout->addSpacing(8);

    confirm_ = new QCheckBox(tr("I have written down the seed phrase"), column);
    confirm_->setObjectName("confirmCheck");
    confirm_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(confirm_);
    continue_ = new QPushButton(tr("Continue"), column);
    continue_->setObjectName("continueButton");
    continue_->setProperty("buttonSize", "large");
    continue_->setCursor(Qt::PointingHandCursor);
    continue_->hide();
    layout->addWidget(continue_);
    layout->addStretch();

    // Confirming is one way: the box gives its place to "Continue".
    connect(confirm_, &QCheckBox::toggled, this, [this](bool checked) {
        if (!checked) return;
        confirm_->hide();
        continue_->show();
        // Hiding the focused check box would pass the focus to whatever follows in the tab order,
        // so it is given to the button explicitly.
        continue_->setFocus();
    });
    connect(continue_, &QPushButton::clicked, this, &BackupMnemonicScreen::startVerification);

    return step.scroll;
}

QWidget* BackupMnemonicScreen::buildVerifyStep() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addSpacing(24);
    question_ = new QLabel(column);
    question_->setObjectName("verifyQuestion");
    question_->setAlignment(Qt::AlignCenter);
    setTextStyle(question_, TextStyle::HeadlineSmall);
    layout->addWidget(question_);
    layout->addSpacing(8);
    answer_ = new QLineEdit(column);
    answer_->setObjectName("verifyAnswer");
    answer_->setProperty("variant", "outlined");
    layout->addWidget(answer_);
    error_ = new QLabel(column);
    error_->setObjectName("verifyError");
    setTextStyle(error_, TextStyle::BodySmall, "error");
    error_->hide();
    layout->addWidget(error_);
    layout->addStretch();
    auto* verify = new QPushButton(tr("Verify"), column);
    verify->setObjectName("verifyButton");
    verify->setProperty("buttonSize", "large");
    verify->setCursor(Qt::PointingHandCursor);
    connect(verify, &QPushButton::clicked, this, &BackupMnemonicScreen::verify);
    PageScaffold::takesEnter(answer_);
    connect(answer_, &QLineEdit::returnPressed, this, &BackupMnemonicScreen::verify);
    layout->addWidget(verify);
    return new ResponsiveCenter(column, Theme::kMaxContentWidth, 24);
}

void BackupMnemonicScreen::showStep(int step) {
    steps_->setCurrentIndex(step);
    if (step == 0) {
        setTitle(tr("Back Up Seed Phrase"));
        setBackMode(BackMode::Always);
        // The submit action follows the same condition as the button: it does nothing until the
        // box has been ticked and "Continue" is visible.
        setSubmitAction([this] {
            if (continue_->isVisible()) startVerification();
        });
    } else {
        setTitle(tr("Verify Backup"));
        // The standard back control, where the router can go back, leaves the screen.
        setBackMode(BackMode::WhenCanPop);
        // On this page the answer field's returnPressed already runs verify(), so the first page's
        // submit action is removed and cannot start a new question.
        setSubmitAction({});
    }
}

void BackupMnemonicScreen::startVerification() {
    // The index is drawn from 0 to 23, so words_ must hold 24 entries. The question counts from
    // one: index 4 asks for word #5.
    askedIndex_ = secureRandomIndex();
    const QString position = QString::number(askedIndex_ + 1);
    question_->setText(tr("What is word #%1?").arg(position));
    answer_->setPlaceholderText(tr("Enter word #%1").arg(position));
    // Reuses the placeholder, which therefore has to be set first.
    answer_->setAccessibleName(answer_->placeholderText());
    clearSecretField(answer_);
    error_->clear();
    error_->hide();
    showStep(1);
    // The focus comes last because the field lies on a hidden page until showStep(1).
    answer_->setFocus();
}

void BackupMnemonicScreen::verify() {
    // Surrounding spaces and letter case do not count, so " Apple " matches "apple". The index
    // comes from startVerification(), which must have run before.
    QString answer = answer_->text().trimmed().toLower();
    const bool right = answer == words_[askedIndex_].toLower();
    secureWipe(answer);
    if (right) {
        clearSecretField(answer_);
        // Reached only with the right word, after the field has been emptied. A wrong word keeps
        // the same question and the typed text, and the number of tries is not limited.
        env_.router->push(routes::onboardingName, NameWalletArgs{phrase_});
    } else {
        error_->setText(tr("Incorrect word. Please try again."));
        error_->show();
    }
}

}  // namespace lirma
