#include "presentation/screens/home/tx_history_tile.h"

#include "core/config/constants.h"

namespace lirma {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// Fixed hues per kind, the same in both themes: they tell the kinds apart at a glance.
const QColor kDeepOrange(0xFF, 0x57, 0x22);
const QColor kGreen(0x4C, 0xAF, 0x50);
const QColor kBlue(0x21, 0x96, 0xF3);
const QColor kAmber(0xFF, 0xC1, 0x07);
const QColor kBlueGrey(0x60, 0x7D, 0x8B);
const QColor kTeal(0x00, 0x96, 0x88);
const QColor kCyan(0x00, 0xBC, 0xD4);
const QColor kOrange(0xFF, 0x98, 0x00);

bool isContract(TxType t) { return t == TxType::contractDeposit || t == TxType::contractWithdraw; }
bool isCollateral(TxType t) {
    return t == TxType::collateralDeposit || t == TxType::collateralWithdraw;
}

QString contractTitle(const TxHistoryItem& item) {
    if (item.memo.empty()) return QStringLiteral("Contract");
    QString memo = q(item.memo);
    return memo.left(1).toUpper() + memo.mid(1);
}

QString amountText(const TxHistoryItem& item) { return q(formatLrm(item.amount)) + " LRM"; }

}  // namespace

QString voteOptionLabel(const std::string& option) {
    if (option == "VOTE_OPTION_YES") return QStringLiteral("Yes");
    if (option == "VOTE_OPTION_ABSTAIN") return QStringLiteral("Abstain");
    if (option == "VOTE_OPTION_NO") return QStringLiteral("No");
    if (option == "VOTE_OPTION_NO_WITH_VETO") return QStringLiteral("No with Veto");
    return q(option);
}

QString shortenMiddle(const std::string& text) {
    const QString s = q(text);
    if (s.size() <= 20) return s;
    return s.left(10) + "..." + s.right(6);
}

QString formatRelativeDate(const QDateTime& timestamp, const QDateTime& now) {
    const qint64 elapsedMs = timestamp.msecsTo(now);
    const qint64 minutes = elapsedMs / 60000;
    if (minutes < 1) return QStringLiteral("Just now");
    if (minutes < 60) return QString::number(minutes) + "m ago";
    const qint64 hours = elapsedMs / 3600000;
    if (hours < 24) return QString::number(hours) + "h ago";
    const qint64 days = elapsedMs / 86400000;
    if (days < 7) return QString::number(days) + "d ago";
    return timestamp.toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
}

QString formatDetailTime(const QDateTime& timestamp) {
    // Block times carry milliseconds at most, so microseconds never need showing.
    return timestamp.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

TxHistoryTile TxHistoryTile::describe(const TxHistoryItem& item, const std::string& walletAddress) {
    TxHistoryTile t;
    switch (item.type) {
        case TxType::contractDeposit:
        case TxType::contractWithdraw: {
            const bool deposit = item.type == TxType::contractDeposit;
            t = {contractTitle(item),
                 shortenMiddle(item.to),
                 deposit ? Icon::Rocket : Icon::ArrowDown,
                 deposit ? kDeepOrange : kGreen,
                 {}};
            break;
        }
        case TxType::vote:
            t = {"Vote: " + voteOptionLabel(item.memo), q(item.to), Icon::Ballot, kBlue, {}};
            break;
        case TxType::unjail:
            t = {"Unjail", {}, Icon::LockOpen, kAmber, {}};
            break;
        case TxType::grantPermissions:
            t = {"Grant Permissions", shortenMiddle(item.to), Icon::Key, kBlueGrey, {}};
            break;
        case TxType::collateralDeposit:
            t = {"Collateral Deposit", {}, Icon::Shield, kBlue, {}};
            break;
        case TxType::collateralWithdraw:
            t = {"Collateral Withdraw", {}, Icon::Shield, kTeal, {}};
            break;
        case TxType::vestingReward:
            t = {item.epochIndex ? "Epoch " + QString::number(*item.epochIndex) + " Reward"
                                 : QStringLiteral("Vesting Reward"),
                 {},
                 Icon::Star,
                 kCyan,
                 {}};
            break;
        default:
            if (item.isReceive(walletAddress)) {
                t = {"Received", shortenMiddle(item.from), Icon::ArrowDown, kGreen, {}};
            } else {
                t = {"Sent", shortenMiddle(item.to), Icon::ArrowUp, kOrange, {}};
            }
    }
    const TxType type = item.type;
    if (type == TxType::grantPermissions || type == TxType::unjail || type == TxType::vote) {
        return t;
    }
    const bool plus = type == TxType::contractWithdraw ||
                      (!isCollateral(type) && !isContract(type) && item.isReceive(walletAddress));
    t.amount = (plus ? "+" : "-") + amountText(item);
    return t;
}

TxDetail TxDetail::describe(const TxHistoryItem& item, const std::string& walletAddress) {
    const QString status = item.success ? QStringLiteral("Success") : QStringLiteral("Failed");
    const QString height = QString::number(item.height);
    const QString time = formatDetailTime(item.timestamp);
    const QString hash = q(item.txhash);
    TxDetail d;
    switch (item.type) {
        case TxType::contractDeposit:
        case TxType::contractWithdraw:
            d.title = contractTitle(item);
            d.rows = {{"Type", d.title},
                      {"Status", status},
                      {"Amount", amountText(item)},
                      {"From", q(item.from)},
                      {"Contract", q(item.to)},
                      {"Height", height},
                      {"Time", time},
                      {"Hash", hash}};
            break;
        case TxType::vote:
            d.title = "Vote";
            d.rows = {{"Type", "Vote"},
                      {"Status", status},
                      {"Proposal", q(item.to)},
                      {"Option", voteOptionLabel(item.memo)},
                      {"Height", height},
                      {"Time", time},
                      {"Hash", hash}};
            break;
        case TxType::unjail:
            d.title = "Unjail Validator";
            d.rows = {{"Type", "Unjail"}, {"Status", status}, {"Validator", q(item.from)},
                      {"Height", height}, {"Time", time},     {"Hash", hash}};
            break;
        case TxType::grantPermissions:
            d.title = "Grant Permissions";
            d.rows = {{"Type", "Grant Permissions"},
                      {"Status", status},
                      {"Granter", q(item.from)},
                      {"Grantee", q(item.to)},
                      {"Height", height},
                      {"Time", time},
                      {"Hash", hash}};
            break;
        case TxType::collateralDeposit:
        case TxType::collateralWithdraw:
            d.title = item.type == TxType::collateralDeposit ? "Collateral Deposit"
                                                             : "Collateral Withdraw";
            d.rows = {{"Type", d.title},
                      {"Status", status},
                      {"Amount", amountText(item)},
                      {"Address", q(item.from)},
                      {"Height", height},
                      {"Time", time},
                      {"Hash", hash}};
            break;
        case TxType::vestingReward:
            d.title = "Vesting Reward";
            d.rows = {{"Type", "Vesting Reward"}, {"Status", status}};
            if (item.epochIndex) d.rows.push_back({"Epoch", QString::number(*item.epochIndex)});
            d.rows.insert(
                d.rows.end(),
                {{"Amount", amountText(item)}, {"Height", height}, {"Time", time}, {"Hash", hash}});
            break;
        default:
            d.title = "Transaction Details";
            d.rows = {{"Status", status},
                      {"Type", item.isReceive(walletAddress) ? "Received" : "Sent"},
                      {"Amount", amountText(item)},
                      {"From", q(item.from)},
                      {"To", q(item.to)},
                      {"Height", height},
                      {"Time", time}};
            if (!item.memo.empty()) d.rows.push_back({"Memo", q(item.memo)});
            d.rows.push_back({"Hash", hash});
    }
    return d;
}

}  // namespace lirma
