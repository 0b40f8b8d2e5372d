/*
 * Draws the outcome of a signed transaction and redraws it when that outcome changes.
 * txResultOptions turns a TxActionState into plain options, and setOutcome rebuilds the whole view
 * from them, so a later outcome replaces the earlier one instead of being patched in.
 * showFlowResult places such a view in a screen, wires its Done and Retry to router pops, and
 * gives followTxOutcome a callback that converts and draws each state it receives. The view itself
 * does not navigate: it emits done and retry, and its owner decides where they lead.
 */
#include "presentation/screens/host/tx_result_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "presentation/navigation/router.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/screens/host/proposal_presentation.h"
#include "presentation/screens/shared/tx_action_screen.h"
#include "presentation/theme.h"
#include "presentation/widgets/clear_layout.h"
#include "presentation/widgets/clickable_frame.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/notice.h"
#include "presentation/widgets/page_scaffold.h"
#include "presentation/widgets/responsive_center.h"
#include "state/providers/tx_action_provider.h"

namespace lirma {

namespace {

// The alert is raised on the heading, so assistive technology reads the heading's text. Without an
// active accessibility client there is nobody to tell, and no event is built.
void announceOutcome(QLabel* heading) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(heading, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

// The hash box: small monospace text, a copy sign, the whole box copies on a click.
class HashBox : public ClickableFrame {
public:
    HashBox(const QString& hash, const QString& notice, bool copyMark, QWidget* parent)
        : ClickableFrame(parent), hash_(hash), notice_(notice) {
        connect(this, &ClickableFrame::activated, this, [this] { copy(); });
        setObjectName("resultHashBox");
        setProperty("card", "flat");
        setCursor(Qt::PointingHandCursor);
        // StrongFocus accepts focus from Tab as well as from a click, so the box can be reached
        // without a mouse.
        setFocusPolicy(Qt::StrongFocus);
        // No Q_OBJECT here: tr() would look the text up under the base class.
        setToolTip(QCoreApplication::translate("lirma::TxResultView", "Copy the transaction hash"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(8);
        auto* text = new QLabel(hash, this);
        text->setObjectName("resultHash");
        text->setFont(Theme::monospaceFont(9));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setTextFormat(Qt::PlainText);
        // Break anywhere: a hash has no spaces.
        text->setText(hash);
        text->setMinimumWidth(0);
        row->addWidget(text, 1);
        if (copyMark) {
            auto* mark = new QLabel(this);
            mark->setPixmap(iconPixmap(Icon::Copy, 18, Theme::scheme().onSurfaceVariant));
            row->addWidget(mark);
        }
    }

private:
    // Takes the text from hash_, not from the label, so what reaches the clipboard does not depend
    // on how the label is drawn.
    void copy() {
        QApplication::clipboard()->setText(hash_);
        showNotice(this, notice_, 4000);
    }
    QString hash_;
    QString notice_;
};

}  // namespace

TxResultView::TxResultView(QWidget* parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(24, 24, 24, 24);
    layout_->setSpacing(16);
}

// May be called again at any time. Clearing the layout first keeps a second outcome from stacking
// below the first, and since the children are rebuilt on each call, no pointer to one of them may
// be kept between calls.
void TxResultView::setOutcome(const Options& o) {
    clearLayout(layout_);
    // This stretch and the one after the hash share the spare height, which centres the outcome
    // and keeps the buttons at the bottom.
    layout_->addStretch(1);

    // Pending is tested before success, here and for the icon, so it wins if both flags are set.
    // With neither flag set the error look applies.
    const QColor signColor = o.pending   ? Theme::scheme().onSurfaceVariant
                             : o.success ? toneColor(ChipTone::Green)
                                         : Theme::scheme().error;
    auto* icon = new QLabel(this);
    icon->setObjectName("resultIcon");
    icon->setProperty("success", o.success);
    icon->setProperty("pending", o.pending);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(iconPixmap(o.pending   ? Icon::Hourglass
                               : o.success ? Icon::Success
                                           : Icon::Error,
                               80, signColor));
    layout_->addWidget(icon);

    auto* heading = new QLabel(o.heading, this);
    heading->setObjectName("resultHeading");
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    heading->setTextFormat(Qt::PlainText);
    setTextStyle(heading, TextStyle::HeadlineSmall);
    layout_->addWidget(heading);

    // A height of 0 means no block is known, so such a success shows its heading without this
    // line.
    if (o.success && o.height > 0) {
        auto* status = new QLabel(tr("Confirmed in block %1").arg(o.height), this);
        status->setObjectName("resultStatus");
        status->setAlignment(Qt::AlignCenter);
        setTextStyle(status, TextStyle::BodyMedium, "muted");
        layout_->addWidget(status);
    }
    // Pending is left out on purpose: offering Retry while the first transaction may still be
    // included could send the same action twice.
    const bool failed = !o.success && !o.pending;
    if (failed && !o.error.isEmpty()) {
        // The error goes into the last arg() call, so a marker such as %1 inside the error text is
        // not replaced by the height. With height 57 and error "out of gas" the line reads "Failed
        // in block 57: out of gas"; with height 0 it is just "out of gas".
        const QString text =
            o.height > 0 ? tr("Failed in block %1: %2").arg(o.height).arg(o.error) : o.error;
        auto* error = new QLabel(text, this);
        error->setObjectName("resultError");
        error->setWordWrap(true);
        error->setAlignment(Qt::AlignCenter);
        // The error comes from outside this view. QLabel would otherwise guess the format and
        // could render parts of the text as markup.
        error->setTextFormat(Qt::PlainText);
        error->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (o.errorInBox) {
            auto* box = new QFrame(this);
            box->setProperty("card", "error");
            auto* inner = new QVBoxLayout(box);
            inner->setContentsMargins(16, 12, 16, 12);
            error->setParent(box);
            setTextStyle(error, TextStyle::BodyMedium, "onError");
            inner->addWidget(error);
            layout_->addWidget(box);
        } else {
            setTextStyle(error, TextStyle::BodyMedium, "error");
            layout_->addWidget(error);
        }
    }
    // A transaction its block refused is on the chain all the same: its hash finds it there.
    const bool onChainOrOnItsWay = o.success || o.pending || o.height > 0;
    // A failure at height 57 still shows its hash, while a failure at height 0 shows only the
    // error, as no block holds that transaction.
    if (onChainOrOnItsWay && !o.txhash.isEmpty()) {
        auto* caption = new QLabel(tr("Transaction Hash"), this);
        caption->setAlignment(Qt::AlignCenter);
        setTextStyle(caption, TextStyle::LabelLarge, "muted");
        layout_->addWidget(caption);
        layout_->addWidget(new HashBox(o.txhash, o.copiedNotice, o.copyMark, this));
    }
    layout_->addStretch(1);

    auto* done = new QPushButton(tr("Done"), this);
    done->setObjectName("doneButton");
    done->setProperty("buttonSize", "large");
    done->setCursor(Qt::PointingHandCursor);
    connect(done, &QPushButton::clicked, this, &TxResultView::done);
    layout_->addWidget(done);
    if (failed) {
        auto* retry = new QPushButton(tr("Retry"), this);
        retry->setObjectName("retryButton");
        retry->setProperty("buttonSize", "large");
        retry->setProperty("variant", "outlined");
        retry->setCursor(Qt::PointingHandCursor);
        connect(retry, &QPushButton::clicked, this, &TxResultView::retry);
        layout_->addWidget(retry);
    }
    // A screen reader hears the new outcome when it replaces the one shown before.
    announceOutcome(heading);
}

// Overwrites the fields that describe the outcome and leaves copiedNotice, copyMark and errorInBox
// as the caller set them. Any phase other than success or pending falls through to the failure
// heading, so pass a state whose action has already produced an outcome.
TxResultView::Options txResultOptions(const TxActionState& state, const TxHeadings& headings,
                                      TxResultView::Options o) {
    o.success = state.phase == TxPhase::success;
    o.pending = state.phase == TxPhase::pending;
    o.heading = o.pending ? headings.pending : o.success ? headings.success : headings.failure;
    // Without a result the hash is empty and the height 0, which makes setOutcome leave out the
    // hash box and the block number.
    o.txhash = state.result ? QString::fromStdString(state.result->txhash) : QString();
    o.height = state.result ? state.result->height : 0;
    o.error = QString::fromStdString(state.error.value_or(""));
    return o;
}

Subscription showFlowResult(PageScaffold* screen, ScreenEnv& env, const QString& objectName,
                            const TxActionState& initial, const TxHeadings& headings) {
    screen->setTitleBarVisible(false);
    screen->setBackMode(PageScaffold::BackMode::Hidden);
    Router* router = env.router;
    auto* view = new TxResultView;
    view->setObjectName(objectName);
    // The three pops remove result, confirmation and entry, so the flow must have been pushed as
    // exactly these screens. A further step in the flow would need a further pop here and in
    // Retry.
    QObject::connect(view, &TxResultView::done, screen, [router] {
        for (int i = 0; i < 3; ++i) router->pop();
    });
    QObject::connect(view, &TxResultView::retry, screen, [router] {
        router->pop();
        router->pop();
    });
    screen->bodyLayout()->addWidget(new ResponsiveCenter(view, Theme::kMaxContentWidth, 0, screen),
                                    1);
    // The callback can run after the view is gone; the QPointer is null by then and the update is
    // dropped. The headings are captured by value because the callback outlives this call.
    QPointer<TxResultView> shown(view);
    return followTxOutcome(env, initial, [shown, headings](const TxActionState& state) {
        if (shown) shown->setOutcome(txResultOptions(state, headings));
    });
}

}  // namespace lirma
