/*
 * Turns a list of history entries into CSV text: the header line, then one line of ten fields per
 * entry, in the order given. The entry's type decides its direction, its counterparty and whether
 * it shows an amount at all, while the wallet address settles which side of a plain transfer the
 * wallet is on. Counterparty and memo first get the formula guard, then every field goes through
 * the quoting step as it is joined. No state is kept between calls.
 */
#include "data/models/tx_history_csv.h"

namespace lirma {

namespace {

// Digits after the point in a written amount, so 1 LRM is 1,000,000,000 base units.
constexpr std::size_t kDecimals = 9;

// Neutralises a leading character a spreadsheet reads as the start of a formula.
std::string inert(std::string text) {
    // front() is undefined on an empty string, hence the test before it. "=1+1" becomes "'=1+1";
    // the same characters further into the text change nothing.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string::npos) {
        text.insert(text.begin(), '\'');
    }
    return text;
}

std::string direction(const TxHistoryItem& item, const std::string& walletAddress) {
    // Only a plain send needs the wallet address. A send from the wallet to itself comes out as
    // "in", since isReceive looks at the recipient.
    switch (item.type) {
        case TxType::vote:
        case TxType::unjail:
        case TxType::grantPermissions:
            return "";
        case TxType::receive:
        case TxType::vestingReward:
        case TxType::contractWithdraw:
        case TxType::collateralWithdraw:
            return "in";
        case TxType::contractDeposit:
        case TxType::collateralDeposit:
            return "out";
        case TxType::send:
            return item.isReceive(walletAddress) ? "in" : "out";
    }
    return "";
}

std::string counterparty(const TxHistoryItem& item, const std::string& walletAddress) {
    switch (item.type) {
        case TxType::send:
        case TxType::receive:
            return item.isReceive(walletAddress) ? item.from : item.to;
        case TxType::unjail:
            return item.from;  // the validator
        default:
            return item.to;
    }
}

}  // namespace

std::string TxHistoryCsv::header() {
    return "date,kind,direction,amount,denom,counterparty,memo,hash,height,status\r\n";
}

std::string TxHistoryCsv::kindName(TxType type) {
    switch (type) {
        case TxType::send:
            return "sent";
        case TxType::receive:
            return "received";
        case TxType::vote:
            return "vote";
        case TxType::unjail:
            return "unjail";
        case TxType::grantPermissions:
            return "grant";
        case TxType::collateralDeposit:
            return "collateral deposit";
        case TxType::collateralWithdraw:
            return "collateral withdrawal";
        case TxType::vestingReward:
            return "vesting reward";
        case TxType::contractDeposit:
            return "contract deposit";
        case TxType::contractWithdraw:
            return "contract withdrawal";
    }
    return "";
}

std::string TxHistoryCsv::lrmWithAllDecimals(const Amount& amountNlirma) {
    const bool negative = amountNlirma < 0;
    const Amount magnitude = negative ? Amount(-amountNlirma) : amountNlirma;
    std::string digits = magnitude.str();
    // Pads to at least ten digits so that one stands before the point: 5 becomes "0000000005",
    // then "0.000000005", while 1500000000 already has ten and becomes "1.500000000".
    if (digits.size() <= kDecimals) digits.insert(0, kDecimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - kDecimals, ".");
    return negative ? "-" + digits : digits;
}

std::string TxHistoryCsv::field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside the text is written twice, so a 6" pipe leaves as "a 6"" pipe".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string TxHistoryCsv::write(const std::vector<TxHistoryItem>& items,
                                const std::string& walletAddress) {
    std::string out = header();
    for (const TxHistoryItem& item : items) {
        const bool hasAmount = item.type != TxType::vote && item.type != TxType::unjail &&
                               item.type != TxType::grantPermissions;
        // The memo of a vote holds its option; a vote has no memo of its own here.
        const std::string memo = item.type == TxType::vote ? "" : item.memo;
        // A send whose recipient is the wallet is labelled as received, so that the kind agrees
        // with the "in" that direction gives it.
        const std::string kind = item.type == TxType::send && item.isReceive(walletAddress)
                                     ? kindName(TxType::receive)
                                     : kindName(item.type);
        // Amounts in the chain's own denomination read as LRM; any other token stays as given.
        const bool native = item.denom == constants::denom;
        // The order must match the column names in header(); nothing else ties the two together.
        // inert runs before field, which puts its apostrophe inside any quotes.
        const std::string fields[] = {
            item.timestamp.toUTC().toString(Qt::ISODate).toStdString(),
            kind,
            direction(item, walletAddress),
            !hasAmount ? ""
            : native   ? lrmWithAllDecimals(item.amount)
                       : item.amount.str(),
            !hasAmount ? ""
            : native   ? std::string(constants::displayDenom)
                       : item.denom,
            inert(counterparty(item, walletAddress)),
            inert(memo),
            item.txhash,
            std::to_string(item.height),
            item.success ? "success" : "failed",
        };
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            if (i > 0) out += ',';
            out += field(fields[i]);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace lirma
