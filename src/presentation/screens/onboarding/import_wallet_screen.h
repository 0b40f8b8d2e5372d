#pragma once

#include <QStringList>
#include <optional>
#include <vector>

#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QComboBox;
class QHBoxLayout;
class QFrame;

namespace lirma {

// Restores a wallet from 24 words, typed one by one (with suggestions) or pasted at once.
class ImportWalletScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit ImportWalletScreen(ScreenEnv& env);
    ~ImportWalletScreen() override;

    enum class Mode { WordByWord, Paste };
    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    QStringList suggestions() const { return suggestions_; }
    bool suggestionsShowing() const { return showSuggestions_; }

    // The phrase lengths BIP-39 allows; a new wallet's backup is always the longest.
    static constexpr int kWordCounts[] = {12, 15, 18, 21, 24};
    int wordCount() const { return wordCount_; }
    // Shows that many word fields (one of kWordCounts); the words typed are kept.
    void setWordCount(int count);

    // The first words of the list beginning with `prefix` (in list order, at most `limit`).
    static QStringList suggestionsFor(const QString& prefix, int limit = 5);

private:
    void onWordChanged(int index, const QString& text);
    void pickSuggestion(const QString& word);
    void submit();
    void setError(const QString& error);
    void renderSuggestions();
    void clearSecretFields();

    ScreenEnv& env_;
    Mode mode_ = Mode::WordByWord;
    std::vector<QLineEdit*> fields_;
    int wordCount_ = 24;
    QComboBox* wordCountChoice_;
    QPlainTextEdit* paste_;
    QToolButton* clearPaste_;
    QStackedWidget* inputs_;
    QFrame* errorBox_;
    QLabel* errorLabel_;
    QPushButton* wordsMode_;
    QPushButton* pasteMode_;
    QScrollArea* chipsScroll_;
    QHBoxLayout* chips_;
    QStringList suggestions_;
    bool showSuggestions_ = false;
    std::optional<int> suggestionField_;
    bool spreading_ = false;
};

}  // namespace lirma
