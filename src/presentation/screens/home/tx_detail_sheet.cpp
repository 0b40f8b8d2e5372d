#include "presentation/screens/home/tx_detail_sheet.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/display_text.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/screens/home/tx_history_tile.h"
#include "presentation/theme.h"
#include "presentation/widgets/bottom_sheet.h"
#include "presentation/widgets/copy_button.h"
#include "presentation/widgets/wrap_anywhere_label.h"
#include "state/provider_container.h"
#include "state/providers/address_book_provider.h"

namespace lirma {

namespace {

// Titles and values come from the node, names from the user: shown as plain text, without
// format characters that could reorder what is around them (addresses and amounts above all).
QString plain(const QString& text) {
    return QString::fromStdString(displayText(text.toStdString(), 4096));
}

QWidget* detailRow(const TxDetailRow& r) {
    const QString value = plain(r.value);
    auto* row = new QWidget;
    row->setObjectName("detailRow_" + r.key);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* label = new QLabel(r.label, row);
    label->setTextFormat(Qt::PlainText);
    label->setFixedWidth(88);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextStyle(label, TextStyle::BodyMedium, "muted");
    line->addWidget(label);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* text = new WrapAnywhereLabel(value, row);
    text->setObjectName("detailValue_" + r.key);
    text->setFont(Theme::monospaceFont());
    if (r.contactName.isEmpty()) {
        column->addWidget(text);
    } else {
        // The saved name in place of the address, the address itself right under it.
        const QString name = plain(r.contactName);
        auto* nameLabel = new QLabel(name, row);
        nameLabel->setObjectName("detailName_" + r.key);
        nameLabel->setTextFormat(Qt::PlainText);
        nameLabel->setWordWrap(true);
        nameLabel->setFocusPolicy(Qt::TabFocus);
        nameLabel->setAccessibleName(
            QCoreApplication::translate("TxDetailSheet", "%1: %2, address %3")
                .arg(r.label, name, value));
        setTextStyle(nameLabel, TextStyle::BodyLarge);
        column->addWidget(nameLabel);
        setTextStyle(text, TextStyle::BodySmall, "muted");
        text->setFont(Theme::monospaceFont(8));
        column->addWidget(text);
    }
    line->addLayout(column, 1);
    if (r.key == QLatin1String("Hash")) {
        line->addWidget(new CopyButton(value, row), 0, Qt::AlignTop);
    } else if (!r.contactName.isEmpty()) {
        auto* copy = new CopyButton(value, row);
        copy->setObjectName("copyAddressButton");
        copy->setAccessibleName(QCoreApplication::translate("TxDetailSheet", "Copy address of %1")
                                    .arg(plain(r.contactName)));
        copy->setToolTip(QCoreApplication::translate("TxDetailSheet", "Copy address"));
        line->addWidget(copy, 0, Qt::AlignTop);
    }
    return row;
}

// The rows of one entry; rebuilt whenever the address book changes, so a contact saved, renamed
// or deleted while the sheet is open shows at once.
class TxDetailContent : public QWidget {
public:
    TxDetailContent(TxHistoryItem item, std::string walletAddress, ScreenEnv* env)
        : item_(std::move(item)), wallet_(std::move(walletAddress)), env_(env) {
        setObjectName("txDetailContent");
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(12);
        if (env_ && env_->container) {
            book_ = env_->container->read(addressBookProvider);
            bookSub_ = book_->listen([this](const std::vector<Contact>&) { refresh(); });
        }
        refresh();
    }

private:
    void refresh() {
        const TxDetail detail = TxDetail::describe(
            item_, wallet_, book_ ? contactNamesOf(book_->state()) : ContactNames{});
        auto* rows = new QWidget(this);
        rows->setObjectName("detailRows");
        auto* column = new QVBoxLayout(rows);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        for (const TxDetailRow& r : detail.rows) column->addWidget(detailRow(r));
        if (rows_) {
            // Out of the tree at once, so nothing finds the old rows; deleted once idle.
            delete layout_->replaceWidget(rows_, rows);
            rows_->setParent(nullptr);
            rows_->deleteLater();
        } else {
            layout_->addWidget(rows);
        }
        rows_ = rows;
    }

    TxHistoryItem item_;
    std::string wallet_;
    ScreenEnv* env_;
    std::shared_ptr<AddressBookNotifier> book_;
    Subscription bookSub_;
    QVBoxLayout* layout_;
    QWidget* rows_ = nullptr;
};

}  // namespace

BottomSheet* openTxDetailSheet(QWidget* anchor, const TxHistoryItem& item,
                               const std::string& walletAddress, ScreenEnv* env) {
    const TxDetail detail = TxDetail::describe(item, walletAddress);
    BottomSheet* sheet = BottomSheet::open(anchor, plain(detail.title));
    sheet->contentLayout()->addWidget(new TxDetailContent(item, walletAddress, env));
    sheet->contentLayout()->addStretch();
    return sheet;
}

}  // namespace lirma
