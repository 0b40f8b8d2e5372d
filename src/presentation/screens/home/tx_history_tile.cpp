/*
 * Turns one history entry into what the screen shows. TxHistoryTile::describe builds the compact
 * list row and TxDetail::describe the labelled rows of the detail sheet; both switch on the
 * entry's type, and a type without a case of its own is handled as a transfer whose direction
 * comes from isReceive. Both look addresses up in a ContactNames map, which contactNamesOf builds
 * from the address book. No result is kept between calls, so an entry has to be described again
 * after the names change.
 */
#include "presentation/screens/home/tx_history_tile.h"

#include <QCoreApplication>

#include "core/config/constants.h"
#include "core/display_text.h"

namespace lirma {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// The texts of this file are found by lupdate in the call itself, so each names its context.
QString translated(const char* text) { return QCoreApplication::translate("TxHistoryTile", text); }

// Fixed hues per kind, the same in both themes: they tell the kinds apart at a glance.
const QColor kDeepOrange(0xFF, 0x57, 0x22);
const QColor kGreen(0x4C, 0xAF, 0x50);
const QColor kBlue(0x21, 0x96, 0xF3);
const QColor kAmber(0xFF, 0xC1, 0x07);
const QColor kBlueGrey(0x60, 0x7D, 0x8B);
const QColor kTeal(0x00, 0x96, 0x88);
const QColor kCyan(0x00, 0xBC, 0xD4);
const QColor kOrange(0xFF, 0x98, 0x00);

// These two predicates serve the choice of the amount's sign in TxHistoryTile::describe.
bool isContract(TxType t) { return t == TxType::contractDeposit || t == TxType::contractWithdraw; }
bool isCollateral(TxType t) {
    return t == TxType::collateralDeposit || t == TxType::collateralWithdraw;
}

// The contract's action is the node's text: shown as it came, only its first letter raised.
QString contractTitle(const TxHistoryItem& item) {
    // An empty memo falls back to a generic title, so the row still has one. Otherwise "claim
    // rewards" becomes "Claim rewards"; capitals further in are left alone.
    if (item.memo.empty()) return QCoreApplication::translate("TxHistoryTile", "Contract");
    QString memo = q(item.memo);
    return memo.left(1).toUpper() + memo.mid(1);
}

// A vote's proposal, stored as "Proposal #12", in the user's words.
QString proposalText(const std::string& stored) {
    static constexpr std::string_view kPrefix = "Proposal #";
    // Text in another form is shown untouched. For "Proposal #12" the 10 characters of the prefix
    // are cut and "12" is put into the translated pattern.
    if (!stored.starts_with(kPrefix)) return q(stored);
    return QCoreApplication::translate("TxHistoryTile", "Proposal #%1")
        .arg(q(stored.substr(kPrefix.size())));
}

QString amountText(const TxHistoryItem& item) {
    return QCoreApplication::translate("TxHistoryTile", "%1 LRM").arg(q(formatLrm(item.amount)));
}

// Returns a pointer into the map, or null when the address is empty or not saved. The pointer is
// good only as long as the map entry lives, so callers copy the name at once.
const std::string* savedName(const ContactNames& names, const std::string& address) {
    if (address.empty()) return nullptr;
    const auto it = names.find(address);
    return it == names.end() ? nullptr : &it->second;
}

// A tile's subtitle for an address: its saved name, else the address shortened.
void setCounterparty(TxHistoryTile& tile, const std::string& address, const ContactNames& names) {
    // namedAddress is filled only together with a saved name. accessibleText relies on that to
    // tell a name from a shortened address.
    if (const std::string* name = savedName(names, address)) {
        tile.subtitle = q(*name);
        tile.namedAddress = q(address);
    } else {
        tile.subtitle = shortenMiddle(address);
    }
}

// The key has two jobs: it is stored untranslated as the row's identifier and is also the source
// text for the label. Changing a key therefore changes both, and the new text needs a translation
// mark, or the label stays in the source language.
TxDetailRow makeRow(const char* key, QString value) {
    return {QString::fromLatin1(key), translated(key), std::move(value), {}};
}

TxDetailRow addressRow(const char* key, const std::string& address, const ContactNames& names) {
    // The value stays the full address even when a name is found; the name travels beside it in
    // contactName.
    TxDetailRow r = makeRow(key, q(address));
    if (const std::string* name = savedName(names, address)) r.contactName = q(*name);
    return r;
}

}  // namespace

// emplace does not overwrite, so if two contacts share an address, the one that comes first in the
// list gives the name.
ContactNames contactNamesOf(const std::vector<Contact>& contacts) {
    ContactNames names;
    // Names are the user's text, but may have come from a paste: no format character in them
    // may turn the rest of a row around.
    for (const Contact& c : contacts) names.emplace(c.address, displayText(c.name));
    return names;
}

QString voteOptionLabel(const std::string& option) {
    if (option == "VOTE_OPTION_YES") return QCoreApplication::translate("TxHistoryTile", "Yes");
    if (option == "VOTE_OPTION_ABSTAIN")
        return QCoreApplication::translate("TxHistoryTile", "Abstain");
    if (option == "VOTE_OPTION_NO") return QCoreApplication::translate("TxHistoryTile", "No");
    if (option == "VOTE_OPTION_NO_WITH_VETO")
        return QCoreApplication::translate("TxHistoryTile", "No with Veto");
    // An option not listed above is passed through, so it stays visible to the user.
    return q(option);
}

QString shortenMiddle(const std::string& text) {
    const QString s = q(text);
    // The shortened form has 10 + 3 + 6 = 19 characters, so cutting starts only where it makes the
    // text shorter: 20 characters stay whole, 21 become 19.
    if (s.size() <= 20) return s;
    return s.left(10) + "..." + s.right(6);
}

QString formatRelativeDate(const QDateTime& timestamp, const QDateTime& now) {
    // Each unit is the whole elapsed time divided and rounded down, not a remainder: 90 minutes
    // give hours = 1 and read "1h ago", and 6 days 23 hours read "6d ago".
    const qint64 elapsedMs = timestamp.msecsTo(now);
    const qint64 minutes = elapsedMs / 60000;
    // A timestamp ahead of the local clock gives a negative or zero count and also lands here, so
    // a small clock difference does not show as a negative age.
    if (minutes < 1) return QCoreApplication::translate("TxHistoryTile", "Just now");
    if (minutes < 60) return QCoreApplication::translate("TxHistoryTile", "%1m ago").arg(minutes);
    const qint64 hours = elapsedMs / 3600000;
    if (hours < 24) return QCoreApplication::translate("TxHistoryTile", "%1h ago").arg(hours);
    const qint64 days = elapsedMs / 86400000;
    if (days < 7) return QCoreApplication::translate("TxHistoryTile", "%1d ago").arg(days);
    // From 7 full days on, the calendar date replaces the age.
    return timestamp.toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
}

QString formatDetailTime(const QDateTime& timestamp) {
    // Block times carry milliseconds at most, so microseconds never need showing.
    return timestamp.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString TxHistoryTile::accessibleText() const {
    QStringList parts{title};
    if (!namedAddress.isEmpty()) {
        parts << QCoreApplication::translate("TxHistoryTile", "%1, address %2")
                     .arg(subtitle, namedAddress);
    } else if (!subtitle.isEmpty()) {
        parts << subtitle;
    }
    if (!amount.isEmpty()) parts << amount;
    return parts.join(QStringLiteral(", "));
}

// Works in two steps: the switch sets title, icon, colour and subtitle by type, then the code
// after it adds the signed amount for the types that carry one.
TxHistoryTile TxHistoryTile::describe(const TxHistoryItem& item, const std::string& walletAddress,
                                      const ContactNames& names) {
    TxHistoryTile t;
    switch (item.type) {
        case TxType::contractDeposit:
        case TxType::contractWithdraw: {
            const bool deposit = item.type == TxType::contractDeposit;
            // Assigning the braced list replaces the whole tile and empties the members it does
            // not name. setCounterparty must therefore come after it, or the subtitle would be
            // wiped.
            t = {contractTitle(item),
                 {},
                 deposit ? Icon::Rocket : Icon::ArrowDown,
                 deposit ? kDeepOrange : kGreen};
            setCounterparty(t, item.to, names);
            break;
        }
        // For a vote the entry's fields are reused: memo holds the chosen option and `to` holds
        // the proposal text, so neither is treated as an address.
        case TxType::vote:
            t = {QCoreApplication::translate("TxHistoryTile", "Vote: %1")
                     .arg(voteOptionLabel(item.memo)),
                 proposalText(item.to), Icon::Ballot, kBlue};
            break;
        case TxType::unjail:
            t = {
                QCoreApplication::translate("TxHistoryTile", "Unjail"), {}, Icon::LockOpen, kAmber};
            break;
        case TxType::grantPermissions:
            t = {QCoreApplication::translate("TxHistoryTile", "Grant Permissions"),
                 {},
                 Icon::Key,
                 kBlueGrey};
            setCounterparty(t, item.to, names);
            break;
        case TxType::collateralDeposit:
            t = {QCoreApplication::translate("TxHistoryTile", "Collateral Deposit"),
                 {},
                 Icon::Shield,
                 kBlue};
            break;
        case TxType::collateralWithdraw:
            t = {QCoreApplication::translate("TxHistoryTile", "Collateral Withdraw"),
                 {},
                 Icon::Shield,
                 kTeal};
            break;
        case TxType::vestingReward:
            // The test is for presence, not for the value: an index of 0 still reads "Epoch 0
            // Reward", and only an entry without an index gets the general title.
            t = {item.epochIndex ? QCoreApplication::translate("TxHistoryTile", "Epoch %1 Reward")
                                       .arg(*item.epochIndex)
                                 : QCoreApplication::translate("TxHistoryTile", "Vesting Reward"),
                 {},
                 Icon::Star,
                 kCyan};
            break;
        default:
            // The direction decides which side is the counterparty: the sender for a received
            // transfer, the recipient for a sent one.
            if (item.isReceive(walletAddress)) {
                t = {QCoreApplication::translate("TxHistoryTile", "Received"),
                     {},
                     Icon::ArrowDown,
                     kGreen};
                setCounterparty(t, item.from, names);
            } else {
                t = {QCoreApplication::translate("TxHistoryTile", "Sent"),
                     {},
                     Icon::ArrowUp,
                     kOrange};
                setCounterparty(t, item.to, names);
            }
    }
    const TxType type = item.type;
    // These types move no amount that the row should show. Returning here leaves the amount empty,
    // and accessibleText then skips it.
    if (type == TxType::grantPermissions || type == TxType::unjail || type == TxType::vote) {
        return t;
    }
    // Contract types take their sign from the type alone: a withdrawal is plus and a deposit is
    // minus, whatever isReceive says. Transfers and vesting rewards ask isReceive.
    const bool plus = type == TxType::contractWithdraw ||
                      (!isCollateral(type) && !isContract(type) && item.isReceive(walletAddress));
    // The sign is part of the translated pattern, and amountText supplies the number with its
    // unit: "1.50 LRM" becomes "+1.50 LRM".
    t.amount = (plus ? QCoreApplication::translate("TxHistoryTile", "+%1")
                     : QCoreApplication::translate("TxHistoryTile", "-%1"))
                   .arg(amountText(item));
    return t;
}

// Looks a row up by its untranslated key, so "Hash" is found in any interface language. Gives null
// when this type of entry has no such row. The pointer refers into `rows` and is invalid once that
// vector changes.
const TxDetailRow* TxDetail::row(const QString& key) const {
    for (const TxDetailRow& r : rows) {
        if (r.key == key) return &r;
    }
    return nullptr;
}

// Prepares the values shared by the types first, then lets the switch pick title, rows and their
// order. The hash row comes last for each type, and an optional row is put in before it.
TxDetail TxDetail::describe(const TxHistoryItem& item, const std::string& walletAddress,
                            const ContactNames& names) {
    // A pending entry has neither a verdict nor a block yet: it says so, never "Success".
    const QString status =
        item.pending   ? QCoreApplication::translate("TxHistoryTile",
                                                     "Pending — waiting for the network to confirm")
        : item.success ? QCoreApplication::translate("TxHistoryTile", "Success")
                       : QCoreApplication::translate("TxHistoryTile", "Failed");
    // A pending entry gets words in place of a number, since its height would mean nothing yet.
    const QString height = item.pending
                               ? QCoreApplication::translate("TxHistoryTile", "Not in a block yet")
                               : QString::number(item.height);
    const QString time = formatDetailTime(item.timestamp);
    const QString hash = q(item.txhash);
    // The row keys are marked for translation here; `makeRow` translates them as labels.
    TxDetail d;
    switch (item.type) {
        case TxType::contractDeposit:
        case TxType::contractWithdraw:
            d.title = contractTitle(item);
            d.rows = {makeRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Type"), d.title),
                      makeRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Status"), status),
                      makeRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Amount"), amountText(item)),
                      addressRow(QT_TRANSLATE_NOOP("TxHistoryTile", "From"), item.from, names),
                      addressRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Contract"), item.to, names),
                      makeRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Height"), height),
                      makeRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Time"), time),
                      makeRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Hash"), hash)};
            break;
        case TxType::vote:
            d.title = QCoreApplication::translate("TxHistoryTile", "Vote");
            // Keys already marked with QT_TRANSLATE_NOOP elsewhere in this function are written
            // plainly here; one mark is enough for lupdate to collect the text. Only "Proposal"
            // and "Option" are new in this case.
            d.rows = {
                makeRow("Type", QCoreApplication::translate("TxHistoryTile", "Vote")),
                makeRow("Status", status),
                makeRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Proposal"), proposalText(item.to)),
                makeRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Option"), voteOptionLabel(item.memo)),
                makeRow("Height", height),
                makeRow("Time", time),
                makeRow("Hash", hash)};
            break;
        case TxType::unjail:
            d.title = QCoreApplication::translate("TxHistoryTile", "Unjail Validator");
            // The validator is a plain row, not an address row, so it is shown without a lookup in
            // the saved names.
            d.rows = {makeRow("Type", QCoreApplication::translate("TxHistoryTile", "Unjail")),
                      makeRow("Status", status),
                      makeRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Validator"), q(item.from)),
                      makeRow("Height", height),
                      makeRow("Time", time),
                      makeRow("Hash", hash)};
            break;
        case TxType::grantPermissions:
            d.title = QCoreApplication::translate("TxHistoryTile", "Grant Permissions");
            // The grantee is offered as the counterparty; the granter is only listed.
            d.counterparty = item.to;
            d.rows = {
                makeRow("Type", QCoreApplication::translate("TxHistoryTile", "Grant Permissions")),
                makeRow("Status", status),
                addressRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Granter"), item.from, names),
                addressRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Grantee"), item.to, names),
                makeRow("Height", height),
                makeRow("Time", time),
                makeRow("Hash", hash)};
            break;
        case TxType::collateralDeposit:
        case TxType::collateralWithdraw:
            d.title = item.type == TxType::collateralDeposit
                          ? QCoreApplication::translate("TxHistoryTile", "Collateral Deposit")
                          : QCoreApplication::translate("TxHistoryTile", "Collateral Withdraw");
            d.rows = {makeRow("Type", d.title),
                      makeRow("Status", status),
                      makeRow("Amount", amountText(item)),
                      addressRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Address"), item.from, names),
                      makeRow("Height", height),
                      makeRow("Time", time),
                      makeRow("Hash", hash)};
            break;
        case TxType::vestingReward:
            d.title = QCoreApplication::translate("TxHistoryTile", "Vesting Reward");
            d.rows = {
                makeRow("Type", QCoreApplication::translate("TxHistoryTile", "Vesting Reward")),
                makeRow("Status", status)};
            // The epoch belongs between status and amount, and braced lists cannot hold an
            // optional row, so the rows are added in three steps. Without an index the sheet goes
            // straight from status to amount.
            if (item.epochIndex) {
                d.rows.push_back(makeRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Epoch"),
                                         QString::number(*item.epochIndex)));
            }
            d.rows.insert(d.rows.end(),
                          {makeRow("Amount", amountText(item)), makeRow("Height", height),
                           makeRow("Time", time), makeRow("Hash", hash)});
            break;
        default: {
            const bool receive = item.isReceive(walletAddress);
            d.title = QCoreApplication::translate("TxHistoryTile", "Transaction Details");
            // Picks the same side as the list row does. Both addresses are still listed below,
            // each with its own saved name if there is one.
            d.counterparty = receive ? item.from : item.to;
            d.rows = {
                makeRow("Status", status),
                makeRow("Type", receive ? QCoreApplication::translate("TxHistoryTile", "Received")
                                        : QCoreApplication::translate("TxHistoryTile", "Sent")),
                makeRow("Amount", amountText(item)),
                addressRow("From", item.from, names),
                addressRow(QT_TRANSLATE_NOOP("TxHistoryTile", "To"), item.to, names),
                makeRow("Height", height),
                makeRow("Time", time)};
            // Memos are optional for transfers; an empty one gets no row instead of a blank value.
            if (!item.memo.empty()) {
                d.rows.push_back(makeRow(QT_TRANSLATE_NOOP("TxHistoryTile", "Memo"), q(item.memo)));
            }
            d.rows.push_back(makeRow("Hash", hash));
        }
    }
    return d;
}

}  // namespace lirma
