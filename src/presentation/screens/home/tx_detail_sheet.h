#pragma once

#include <string>

#include "data/models/tx_history_model.h"

class QWidget;

namespace lirma {

class BottomSheet;
struct ScreenEnv;

// Opens the sheet with every field of one history entry, over the window of `anchor`. Rows are
// named "detailRow_<key>", their values "detailValue_<key>"; the hash row holds a CopyButton.
// An address saved in the address book shows its name ("detailName_<key>") above the address,
// with a button that copies the address; with `env`, the sheet follows changes to the book.
BottomSheet* openTxDetailSheet(QWidget* anchor, const TxHistoryItem& item,
                               const std::string& walletAddress, ScreenEnv* env = nullptr);

}  // namespace lirma
