#pragma once

#include <string>

#include "data/models/tx_history_model.h"

class QWidget;

namespace lirma {

class BottomSheet;

// Opens the sheet with every field of one history entry, over the window of `anchor`. Rows are
// named "detailRow_<label>", their values "detailValue_<label>"; the hash row holds a
// CopyButton.
BottomSheet* openTxDetailSheet(QWidget* anchor, const TxHistoryItem& item,
                               const std::string& walletAddress);

}  // namespace lirma
