#include "presentation/screens/home/tx_detail_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/display_text.h"
#include "presentation/screens/home/tx_history_tile.h"
#include "presentation/theme.h"
#include "presentation/widgets/bottom_sheet.h"
#include "presentation/widgets/copy_button.h"
#include "presentation/widgets/wrap_anywhere_label.h"

namespace lirma {

BottomSheet* openTxDetailSheet(QWidget* anchor, const TxHistoryItem& item,
                               const std::string& walletAddress) {
    const TxDetail detail = TxDetail::describe(item, walletAddress);
    // Titles and values come from the node: shown as plain text, without format characters
    // that could reorder what is around them (addresses and amounts above all).
    auto plain = [](const QString& text) {
        return QString::fromStdString(displayText(text.toStdString(), 4096));
    };
    BottomSheet* sheet = BottomSheet::open(anchor, plain(detail.title));
    for (const auto& [label, nodeValue] : detail.rows) {
        const QString value = plain(nodeValue);
        auto* row = new QWidget;
        row->setObjectName("detailRow_" + label);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto* name = new QLabel(label, row);
        name->setTextFormat(Qt::PlainText);
        name->setFixedWidth(88);
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setTextStyle(name, TextStyle::BodyMedium, "muted");
        line->addWidget(name);
        auto* text = new WrapAnywhereLabel(value, row);
        text->setObjectName("detailValue_" + label);
        text->setFont(Theme::monospaceFont());
        line->addWidget(text, 1);
        if (label == "Hash") {
            auto* copy = new CopyButton(value, row);
            line->addWidget(copy, 0, Qt::AlignTop);
        }
        sheet->contentLayout()->addWidget(row);
    }
    sheet->contentLayout()->addStretch();
    return sheet;
}

}  // namespace lirma
