/*
 * Collects an existing phrase, either in separate word fields or in one text box, and passes it to
 * the naming step once it is found valid. Both inputs sit in one stack and share the error box and
 * submit(), which reads only the input of the current mode. Edits to a word field run through
 * onWordChanged(), which refreshes the suggestion chips and spreads a pasted phrase over the
 * fields. While the code itself spreads or wipes text, spreading_ mutes that slot. All 24 fields
 * exist from the start, and wordCount_ decides how many are visible and read.
 */
#include "presentation/screens/onboarding/import_wallet_screen.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/theme.h"
#include "presentation/widgets/clear_layout.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/secret_field.h"
#include "state/flows/create_wallet_flow.h"

namespace lirma {

namespace {

// The field count: the longest phrase.
constexpr int kWords = 24;

// Tests membership, not a range: 13 is refused although it lies between 12 and 24. It guards both
// the chosen field count and the size of a pasted phrase.
bool isWordCount(qsizetype count) {
    for (int allowed : ImportWalletScreen::kWordCounts) {
        if (count == allowed) return true;
    }
    return false;
}

// A free function has no tr() of its own, so the class context is given by hand. The text repeats
// kWordCounts and has to change together with it.
QString wordCountsText() {
    return QCoreApplication::translate("lirma::ImportWalletScreen", "12, 15, 18, 21 or 24");
}

// Any run of spaces, tabs or line breaks counts as one separator, so a phrase copied over several
// lines splits cleanly. Trimming first prevents empty entries at either end.
QStringList splitWords(const QString& text) {
    static const QRegularExpression whitespace("\\s+");
    return text.trimmed().split(whitespace);
}

}  // namespace

// Asks the same flow class that later checks the phrase in submit().
QStringList ImportWalletScreen::suggestionsFor(const QString& prefix, int limit) {
    return CreateWalletFlow::suggestWords(prefix, limit);
}

ImportWalletScreen::ImportWalletScreen(ScreenEnv& env) : env_(env) {
    setObjectName("ImportWalletScreen");
    setTitle(tr("Import Wallet"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::onboardingCreate.pattern)); });

    QVBoxLayout* column = setFixedColumn(24);
    column->setSpacing(16);

    // The two-way mode selector.
    auto* modes = new QHBoxLayout;
    modes->setSpacing(0);
    auto segment = [this](const QString& text, Icon icon, const QString& name, const char* pos) {
        auto* button = new QPushButton(makeIcon(icon), text, this);
        button->setObjectName(name);
        // There is no button group. A click on the segment that is already checked unchecks it,
        // and setMode() then sets both states again.
        button->setCheckable(true);
        button->setProperty("variant", "segment");
        button->setProperty("segment", pos);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    wordsMode_ = segment(tr("Word by word"), Icon::Grid, "modeWords", "first");
    pasteMode_ = segment(tr("Paste phrase"), Icon::Paste, "modePaste", "last");
    modes->addWidget(wordsMode_, 1);
    modes->addWidget(pasteMode_, 1);
    // The hidden input's focus would otherwise wander off to the back control.
    connect(wordsMode_, &QPushButton::clicked, this, [this] {
        setMode(Mode::WordByWord);
        fields_[0]->setFocus();
    });
    connect(pasteMode_, &QPushButton::clicked, this, [this] {
        setMode(Mode::Paste);
        paste_->setFocus();
    });
    column->addLayout(modes);

    errorBox_ = new QFrame(this);
    errorBox_->setObjectName("importErrorBox");
    errorBox_->setProperty("card", "error");
    auto* errorRow = new QHBoxLayout(errorBox_);
    errorRow->setContentsMargins(16, 12, 16, 12);
    errorLabel_ = new QLabel(errorBox_);
    errorLabel_->setObjectName("importError");
    errorLabel_->setWordWrap(true);
    setTextStyle(errorLabel_, TextStyle::BodyMedium, "onError");
    errorRow->addWidget(errorLabel_);
    errorBox_->hide();
    column->addWidget(errorBox_);

    inputs_ = new QStackedWidget(this);
    // Word by word: the phrase length, its fields in three columns, then the suggestion chips.
    auto* wordsPage = new QWidget;
    auto* wordsLayout = new QVBoxLayout(wordsPage);
    wordsLayout->setContentsMargins(0, 0, 0, 0);
    wordsLayout->setSpacing(12);
    auto* countRow = new QHBoxLayout;
    auto* countLabel = new QLabel(tr("Number of words"), wordsPage);
    setTextStyle(countLabel, TextStyle::LabelLarge, "muted");
    countRow->addWidget(countLabel);
    wordCountChoice_ = new QComboBox(wordsPage);
    wordCountChoice_->setObjectName("wordCountChoice");
    wordCountChoice_->setAccessibleName(tr("Number of words"));
    // The count is stored as item data. The change handler reads it and setWordCount() searches by
    // it, so neither depends on the position in the list.
    for (int count : kWordCounts) wordCountChoice_->addItem(QString::number(count), count);
    wordCountChoice_->setCurrentIndex(wordCountChoice_->count() - 1);
    countLabel->setBuddy(wordCountChoice_);
    countRow->addWidget(wordCountChoice_);
    countRow->addStretch(1);
    wordsLayout->addLayout(countRow);
    // Connected only after the initial selection above, because setWordCount() indexes all 24
    // entries of fields_, which is still empty at this point.
    connect(wordCountChoice_, &QComboBox::currentIndexChanged, this,
            [this] { setWordCount(wordCountChoice_->currentData().toInt()); });
    auto* gridHost = new QScrollArea(wordsPage);
    gridHost->setWidgetResizable(true);
    gridHost->setFrameShape(QFrame::NoFrame);
    gridHost->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* gridWidget = new QWidget;
    auto* grid = new QGridLayout(gridWidget);
    grid->setContentsMargins(0, 0, 4, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < kWords; ++i) {
        auto* field = new QLineEdit(gridWidget);
        field->setObjectName(QString("wordField_%1").arg(i + 1));
        field->setProperty("variant", "wordField");
        field->setPlaceholderText(QString::number(i + 1));
        field->setAccessibleName(tr("Word %1").arg(i + 1));
        // Asks input methods not to capitalise, predict or store what is typed, since the words
        // are secret.
        field->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText |
                                   Qt::ImhSensitiveData);
        // Fills the grid row by row: i = 7, the eighth word, lands in row 2, column 1, both
        // counted from 0.
        grid->addWidget(field, i / 3, i % 3);
        fields_.push_back(field);
        // This signal also fires for setText(), so text set by the code reaches onWordChanged()
        // too and has to be muted where that is unwanted.
        connect(field, &QLineEdit::textChanged, this,
                [this, i](const QString& text) { onWordChanged(i, text); });
        // Enter moves to the next word (and imports from the last): the page's own Enter
        // action must not run on top of it.
        PageScaffold::takesEnter(field);
        connect(field, &QLineEdit::returnPressed, this, [this, i] {
            // The count is read when Enter is pressed, so the last field follows the chosen
            // length: with 12 words, field index 11 submits.
            if (i + 1 < wordCount_) {
                fields_[i + 1]->setFocus();
            } else {
                submit();
            }
        });
    }
    gridHost->setWidget(gridWidget);
    wordsLayout->addWidget(gridHost, 1);

    chipsScroll_ = new QScrollArea(wordsPage);
    chipsScroll_->setObjectName("suggestionRow");
    chipsScroll_->setWidgetResizable(true);
    chipsScroll_->setFrameShape(QFrame::NoFrame);
    chipsScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipsScroll_->setFixedHeight(44);
    auto* chipsWidget = new QWidget;
    chips_ = new QHBoxLayout(chipsWidget);
    chips_->setContentsMargins(0, 0, 0, 0);
    chips_->setSpacing(8);
    chipsScroll_->setWidget(chipsWidget);
    chipsScroll_->hide();
    wordsLayout->addWidget(chipsScroll_);
    inputs_->addWidget(wordsPage);

    // Paste: one multi-line field with a clear control while it holds text.
    auto* pastePage = new QWidget;
    auto* pasteLayout = new QGridLayout(pastePage);
    pasteLayout->setContentsMargins(0, 0, 0, 0);
    paste_ = new QPlainTextEdit(pastePage);
    paste_->setObjectName("pasteField");
    paste_->setPlaceholderText(tr("Paste your seed phrase of 12 to 24 words here..."));
    paste_->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText |
                                Qt::ImhSensitiveData);
    // Otherwise Tab would insert a tab character and keep the keyboard focus inside the box.
    paste_->setTabChangesFocus(true);
    pasteLayout->addWidget(paste_, 0, 0);
    clearPaste_ = new QToolButton(pastePage);
    clearPaste_->setObjectName("clearPaste");
    clearPaste_->setIcon(makeIcon(Icon::Close));
    clearPaste_->setToolTip(tr("Clear"));
    clearPaste_->setAccessibleName(tr("Clear"));
    clearPaste_->hide();
    // Shares grid cell (0, 0) with the text box, so it floats over the box's top right corner. It
    // is created later and therefore stacks above it.
    pasteLayout->addWidget(clearPaste_, 0, 0, Qt::AlignRight | Qt::AlignTop);
    connect(paste_, &QPlainTextEdit::textChanged, this, [this] {
        clearPaste_->setVisible(!paste_->toPlainText().isEmpty());
        setError({});
    });
    connect(clearPaste_, &QToolButton::clicked, this, [this] {
        paste_->clear();
        setError({});
    });
    inputs_->addWidget(pastePage);
    column->addWidget(inputs_, 1);

    auto* import = new QPushButton(tr("Import"), this);
    import->setObjectName("importButton");
    import->setProperty("buttonSize", "large");
    import->setCursor(Qt::PointingHandCursor);
    connect(import, &QPushButton::clicked, this, &ImportWalletScreen::submit);
    column->addWidget(import);

    setSubmitAction([this] { submit(); });
    // Comes last because it touches the mode buttons, the stack, the error box and the chip row,
    // all of which must exist by now.
    setMode(Mode::WordByWord);
}

// Switching keeps the text of both inputs and only changes which one is shown and read. The error
// and the chips belong to the input being left, so both are hidden.
void ImportWalletScreen::setMode(Mode mode) {
    mode_ = mode;
    wordsMode_->setChecked(mode == Mode::WordByWord);
    pasteMode_->setChecked(mode == Mode::Paste);
    // The indexes follow the order in which the constructor added the pages.
    inputs_->setCurrentIndex(mode == Mode::WordByWord ? 0 : 1);
    setError({});
    showSuggestions_ = false;
    renderSuggestions();
}

// Reached from the combo box and from a spread phrase. A count outside kWordCounts changes
// nothing, which keeps wordCount_ within the 24 fields.
void ImportWalletScreen::setWordCount(int count) {
    if (!isWordCount(count)) return;
    wordCount_ = count;
    // Hidden fields keep their text, so going from 24 to 12 and back loses nothing.
    for (int i = 0; i < kWords; ++i) fields_[i]->setVisible(i < count);
    const int choice = wordCountChoice_->findData(count);
    // Moving the combo box fires its change signal, which calls this method again. On that second
    // pass the index already matches, and the recursion stops.
    if (choice != wordCountChoice_->currentIndex()) wordCountChoice_->setCurrentIndex(choice);
    setError({});
}

void ImportWalletScreen::onWordChanged(int index, const QString& text) {
    // Without this, every setText() in the loop below would re-enter the slot and look up
    // suggestions again.
    if (spreading_) return;
    setError({});
    if (text.isEmpty()) {
        showSuggestions_ = false;
        suggestions_.clear();
    } else {
        suggestions_ = suggestionsFor(text);
        // Remembers which field the chips belong to, for the later click in pickSuggestion().
        suggestionField_ = index;
        showSuggestions_ = !suggestions_.isEmpty();
    }
    // A whole phrase pasted into one field spreads over the fields, and the phrase length
    // follows it (the longest allowed length it fills).
    if (text.contains(' ')) {
        const QStringList words = splitWords(text);
        int count = 0;
        // The lengths are in rising order, so the last match is the largest: 16 words give 15, and
        // the sixteenth is not used. With 11 words count stays 0 and the text remains in its
        // field.
        for (int allowed : kWordCounts) {
            if (words.size() >= allowed) count = allowed;
        }
        if (count > 0) {
            // Raised before setWordCount() and the writes, lowered right after them. The loop
            // overwrites the first count fields, whatever they held.
            spreading_ = true;
            setWordCount(count);
            for (int i = 0; i < count; ++i) fields_[i]->setText(words[i]);
            spreading_ = false;
            showSuggestions_ = false;
        }
    }
    renderSuggestions();
}

// Rebuilds the row from the current state, so callers change suggestions_ or showSuggestions_
// first and then call this.
void ImportWalletScreen::renderSuggestions() {
    clearLayout(chips_);
    const bool show = showSuggestions_ && mode_ == Mode::WordByWord && !suggestions_.isEmpty();
    if (show) {
        for (const QString& word : suggestions_) {
            auto* chip = new QPushButton(word, chips_->parentWidget());
            chip->setObjectName("suggestion_" + word);
            chip->setProperty("variant", "chip");
            // Clicking a chip must not take the keyboard focus from the word field.
            chip->setFocusPolicy(Qt::NoFocus);
            chip->setCursor(Qt::PointingHandCursor);
            // The word is captured by value, as suggestions_ is replaced while the user types.
            connect(chip, &QPushButton::clicked, this, [this, word] { pickSuggestion(word); });
            chips_->addWidget(chip);
        }
        chips_->addStretch();
    }
    chipsScroll_->setVisible(show);
}

void ImportWalletScreen::pickSuggestion(const QString& word) {
    if (!suggestionField_) return;
    const int index = *suggestionField_;
    fields_[index]->setText(word);
    // Has to follow setText(), which runs onWordChanged() and may switch the chips on again for
    // the completed word.
    showSuggestions_ = false;
    renderSuggestions();
    // After the last visible field the focus stays where it is.
    if (index + 1 < wordCount_) fields_[index + 1]->setFocus();
}

// An empty string clears the message and hides the whole box.
void ImportWalletScreen::setError(const QString& error) {
    errorLabel_->setText(error);
    errorBox_->setVisible(!error.isEmpty());
}

// Shared by the Import button, the page's submit action and Enter in the last field. Words are
// lowercased in both modes, so capitals do not matter.
void ImportWalletScreen::submit() {
    QStringList words;
    if (mode_ == Mode::Paste) {
        words = splitWords(paste_->toPlainText().trimmed().toLower());
        if (!isWordCount(words.size())) {
            setError(tr("Seed phrase must be %1 words (got %2)")
                         .arg(wordCountsText())
                         .arg(words.size()));
            return;
        }
    } else {
        // Reads only the visible fields: at a length of 12, leftovers in fields 13 to 24 neither
        // block the import nor enter the phrase.
        for (int i = 0; i < wordCount_; ++i) {
            const QString word = fields_[i]->text().trimmed().toLower();
            if (word.isEmpty()) {
                setError(tr("Please fill in all %n words", nullptr, wordCount_));
                return;
            }
            words << word;
        }
    }
    // Joining with single spaces gives one form, however the pasted words were separated.
    SecretText phrase(words.join(' ').toStdString());
    // Done before the check, so the separate words are wiped whether the phrase passes or not.
    for (QString& word : words) secureWipe(word);
    if (!CreateWalletFlow::isValidPhrase(phrase)) {
        // The fields keep their text here, so a mistyped word can be corrected.
        setError(tr("Invalid seed phrase"));
        return;
    }
    // The phrase travels on in the route argument; the fields keep nothing of it.
    clearSecretFields();
    // The chips can still hint at a typed word, and the muted slot did not refresh them, so they
    // are emptied by hand.
    suggestions_.clear();
    showSuggestions_ = false;
    renderSuggestions();
    env_.router->push(routes::onboardingName, NameWalletArgs{std::move(phrase)});
}

// Covers every word field and the paste box whatever the mode, so text in a hidden input goes too.
void ImportWalletScreen::clearSecretFields() {
    spreading_ = true;  // emptying the fields is no typing: no suggestions, no spreading
    for (QLineEdit* field : fields_) clearSecretField(field);
    clearSecretField(paste_);
    spreading_ = false;
}

// Also covers leaving without an import. The fields are child widgets that the base class destroys
// later, so the pointers are still valid here.
ImportWalletScreen::~ImportWalletScreen() { clearSecretFields(); }

}  // namespace lirma
