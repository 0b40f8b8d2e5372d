#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace lirma {

class PageScaffold;
class Subscription;
struct ScreenEnv;
struct TxActionState;

// The outcome of a signed transaction: a large sign, the heading, the block it is in, the hash in
// a box that copies it on a click, the error text on failure, "Done" and, on a certain failure
// only, "Retry". A pending transaction shows an hourglass, its hash and no Retry: it may still
// arrive.
// Objects: "resultIcon", "resultHeading", "resultStatus", "resultHashBox", "resultHash",
// "resultError", "doneButton", "retryButton".
class TxResultView : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool success = false;
        // Sent, its block not seen yet: neither success nor failure.
        bool pending = false;
        // The block that included it (confirmed, or failed in it); 0 when none did.
        qint64 height = 0;
        QString heading;
        QString txhash;
        QString error;
        QString copiedNotice = QStringLiteral("Hash copied");
        bool copyMark = true;    // a copy sign beside the hash
        bool errorInBox = true;  // dark red text on a light red box, else red text alone
    };

    explicit TxResultView(QWidget* parent = nullptr);
    void setOutcome(const Options& options);

signals:
    void done();
    void retry();

private:
    QVBoxLayout* layout_;
};

// The headings of one kind's outcomes, each a whole sentence for the translators.
struct TxHeadings {
    QString pending;
    QString success;
    QString failure;
};
// The outcome `state` shows, under this kind's headings (the other options stay as given).
TxResultView::Options txResultOptions(const TxActionState& state, const TxHeadings& headings,
                                      TxResultView::Options base = {});

// The whole body of the result step of a flow of entry, confirmation and result (collateral,
// grant): the outcome `initial` under `objectName` and this kind's headings, shown again when
// its transaction settles (followTxOutcome); "Done" leaves the flow (result, confirmation and
// entry) and "Retry" goes back to the entry with what was typed. The handle stops the following.
[[nodiscard]] Subscription showFlowResult(PageScaffold* screen, ScreenEnv& env,
                                          const QString& objectName, const TxActionState& initial,
                                          const TxHeadings& headings);

}  // namespace lirma
