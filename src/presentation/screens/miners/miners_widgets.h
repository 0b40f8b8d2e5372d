// Pieces shared by the miner screens: status chips, tally bars, confirmation rows, the
// clickable hub entries and the outcome view of a signed transaction.
#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>

#include <functional>

#include "presentation/screens/miners/proposal_presentation.h"
#include "presentation/widgets/clickable_frame.h"
#include "presentation/widgets/icons.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace lirma {

class PageScaffold;
class Router;

// A rounded label in the tone's colour on a 10% tint of it.
QLabel* makeStatusChip(const StatusChip& chip, QWidget* parent);

// A small caption above a value; the value may be null (the caption stands alone).
QWidget* makeCaptionRow(const QString& caption, QWidget* value, QWidget* parent);
QWidget* makeCaptionRow(const QString& caption, const QString& value, QWidget* parent,
                        const QString& valueObjectName = {});
QFrame* makeDivider(QWidget* parent);
// A tinted card with a sign and a wrapped message.
QFrame* makeNoticeCard(Icon icon, const QColor& color, const QString& text, QWidget* parent);

// A filled bar of the tone's colour over a 10% tint of it; 8 high, rounded.
class TallyBar : public QWidget {
    Q_OBJECT
public:
    TallyBar(double fraction, QColor color, QWidget* parent = nullptr);
    double fraction() const { return fraction_; }
    QSize sizeHint() const override { return {200, 8}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double fraction_;
    QColor color_;
};

// A card of the hub: sign, title, subtitle and a trailing mark; a click (or Enter/Space when
// focused) runs the action.
class EntryCard : public ClickableFrame {
    Q_OBJECT
public:
    EntryCard(Icon icon, const QString& title, const QString& subtitle, Icon trailing,
              QWidget* parent = nullptr);
};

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
