#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/models/tx_history_model.h"

namespace lirma {

// A wallet's history as a CSV file (RFC 4180: comma-separated, CRLF line ends, a field with a
// comma, quote or line break in double quotes with its quotes doubled), one header line then one
// line per entry:
//   date (UTC, ISO 8601), kind, direction (in, out or empty), amount (LRM, all nine decimals),
//   denom, counterparty, memo, hash, height, status (success or failed)
// Texts a node wrote (counterparty, memo) that a spreadsheet would run as a formula (starting
// with =, +, -, @, a tab or a carriage return) get a leading apostrophe, so opening the file
// never runs what someone put in a memo.
class TxHistoryCsv {
public:
    static std::string write(const std::vector<TxHistoryItem>& items,
                             const std::string& walletAddress);

    static std::string header();
    static std::string kindName(TxType type);
    // "1234.500000000" for 1234.5 LRM: every decimal, no grouping.
    static std::string lrmWithAllDecimals(const Amount& amountNlirma);
    // One field quoted as RFC 4180 asks.
    static std::string field(std::string_view text);
};

}  // namespace lirma
