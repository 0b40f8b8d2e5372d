#include "presentation/screens/home/tx_detail_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "presentation/screens/home/tx_history_tile.h"
#include "presentation/theme.h"
#include "presentation/widgets/bottom_sheet.h"
#include "presentation/widgets/copy_button.h"
#include "presentation/widgets/wrap_anywhere_label.h"

namespace lirma {

BottomSheet* openTxDetailSheet(QWidget* anchor, const TxHistoryItem& item,
                               const std::string& walletAddress) {
    const TxDetail detail = TxDetail::describe(item, walletAddress);
    BottomSheet* sheet = BottomSheet::open(anchor, detail.title);
    for (const auto& [label, value] : detail.rows) {
        auto* row = new QWidget;
        row->setObjectName("detailRow_" + label);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto* name = new QLabel(label, row);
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
