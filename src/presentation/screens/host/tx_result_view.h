#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace lirma {

class PageScaffold;
class Router;

// The outcome of a signed transaction: a large sign, the heading, the hash in a box that copies
// it on a click, the error text on failure, "Done" and, on failure only, "Retry".
// Objects: "resultIcon", "resultHeading", "resultHashBox", "resultHash", "resultError",
// "doneButton", "retryButton".
class TxResultView : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool success = false;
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

// The whole body of the result step of a flow of entry, confirmation and result (collateral,
// grant): the outcome under `objectName`, "Done" leaving the flow (result, confirmation and
// entry) and "Retry" going back to the entry with what was typed.
void showFlowResult(PageScaffold* screen, Router* router, const QString& objectName,
                    const TxResultView::Options& outcome);

}  // namespace lirma
