/*
 * Talks to one blockchain node over HTTP and turns its JSON answers into the wallet's own
 * structures. Request coroutines build a URL from one of three bases fixed at construction, wait
 * on the shared HTTP client, then either hand the answer to a static parser or return the JSON
 * untouched. The parsers do no I/O, so they can be run on any JSON value. How failures surface
 * differs between requests and is part of their contract: some let the exception through, some
 * turn a chosen HTTP status into an empty optional, and some swallow every standard exception and
 * return an empty result.
 */
#include "core/network/node_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "core/display_text.h"
#include "core/errors.h"
#include "core/network/api_endpoints.h"

namespace lirma {

namespace {

// Serves three uses: a POST here broadcasts, "/" plus a hash looks up one transaction, and a
// "?query=" head searches.
const std::string kTxsPath = "/cosmos/tx/v1beta1/txs";
// Begins with the encoded quote (%27) that closes the one each head below leaves open, so an
// address must sit directly between the two. Decoded, kBankReceived + address + this tail reads
// ?query=transfer.recipient='ADDRESS'&order_by=ORDER_BY_DESC&pagination.limit=50. The limit is
// tied to kHistoryPageSize by the static_assert in getHistoryPage.
const std::string kSearchTail = "%27&order_by=ORDER_BY_DESC&pagination.limit=50";

namespace heads {
// Already percent-encoded and inserted verbatim: %3D is "=", %27 a quote and %20 a space. Encoding
// it again would turn each "%" into "%25" and break the query.
const std::string kBankSent =
    "?query=message.action%3D%27/cosmos.bank.v1beta1.MsgSend%27%20AND%20message.sender%3D%27";
// Filters on the transfer event's recipient, not on a message type, so transfers to the address
// caused by other kinds of message match too.
const std::string kBankReceived = "?query=transfer.recipient%3D%27";
const std::string kVestingRewards = "?query=vest_reward.participant%3D%27";
const std::string kCollateralDeposits =
    "?query=message.action%3D%27/inference.collateral.MsgDepositCollateral%27%20AND%20message."
    "sender%3D%27";
const std::string kCollateralWithdrawals =
    "?query=message.action%3D%27/inference.collateral.MsgWithdrawCollateral%27%20AND%20message."
    "sender%3D%27";
const std::string kGrants =
    "?query=message.action%3D%27/cosmos.authz.v1beta1.MsgGrant%27%20AND%20message.sender%3D%27";
const std::string kUnjails =
    "?query=message.action%3D%27/cosmos.slashing.v1beta1.MsgUnjail%27%20AND%20message.sender%3D%27";
const std::string kVotes =
    "?query=message.action%3D%27/cosmos.gov.v1.MsgVote%27%20AND%20message.sender%3D%27";
const std::string kContracts =
    "?query=message.action%3D%27/"
    "cosmwasm.wasm.v1.MsgExecuteContract%27%20AND%20message.sender%3D%27";
}  // namespace heads

// A failure without a status, such as a time-out or a refused connection, matches nothing. Callers
// can therefore treat 404 as "no such record" without mistaking an unreachable node for one.
bool hasStatus(const HttpException& error, std::initializer_list<int> statuses) {
    if (!error.status()) return false;
    for (int status : statuses) {
        if (*error.status() == status) return true;
    }
    return false;
}

// A member that may be missing; an explicit null counts as missing.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// The chain writes 64-bit counters as decimal strings; plain JSON integers are read as well.
// `problem` names the refusal (a text marked for translation).
std::uint64_t decimalCounter(const Json* value, const char* problem) {
    if (!value) return 0;
    if (value->is_number_unsigned()) return value->get<std::uint64_t>();
    if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        std::uint64_t parsed = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
        // from_chars stops at the first character it cannot use and still reports success: "12a"
        // yields 12 with `ptr` on the "a". Only reaching `end` proves that the whole text was a
        // number. It skips no leading blanks and takes no "+" sign, so those forms are refused as
        // well.
        if (!text.empty() && ec == std::errc() && ptr == end) return parsed;
    }
    throw LirmaException(QCoreApplication::translate("NodeAnswers", problem).toStdString());
}

// The text form of a JSON value: strings as they are, anything else as its JSON text.
std::string textOf(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

// The base URLs are built from the member `nodeUrl_`, because the parameter has been moved from by
// then; this relies on `nodeUrl_` being declared before them in the class. Paths are appended with
// their own leading "/", so `nodeUrl` should come without a trailing one. Without proxy mode all
// three bases are the same.
NodeClient::NodeClient(std::string nodeUrl, bool proxyMode, RequestDeadlines deadlines)
    : nodeUrl_(std::move(nodeUrl)),
      proxyMode_(proxyMode),
      apiUrl_(proxyMode ? nodeUrl_ + "/chain-api" : nodeUrl_),
      rpcUrl_(proxyMode ? nodeUrl_ + "/chain-rpc" : nodeUrl_),
      deadlines_(deadlines),
      http_(std::make_shared<HttpClient>(deadlines.connect)) {}

// ----- parsing --------------------------------------------------------------------------------

NodeStatus NodeClient::parseNodeStatus(const Json& answer, std::int64_t latencyMs) {
    // Both the JSON-RPC envelope {"result": {...}} and a bare status object are served.
    const Json* result = member(answer, "result");
    // A reference into `answer`, not a copy. A "result" of null counts as missing, so the answer
    // itself is then read as the status.
    const Json& status = result ? *result : answer;
    if (!status.is_object())
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "Invalid status answer").toStdString());
    const Json* syncInfo = member(status, "sync_info");
    const Json* nodeInfo = member(status, "node_info");
    // A missing section is tolerated and leaves its fields at their defaults; a section of the
    // wrong type rejects the whole answer.
    if ((syncInfo && !syncInfo->is_object()) || (nodeInfo && !nodeInfo->is_object())) {
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "Invalid status answer").toStdString());
    }
    NodeStatus out;
    const Json* network = nodeInfo ? member(*nodeInfo, "network") : nullptr;
    // The network name is free text chosen by the node, so it is cleaned before it can reach a
    // screen.
    out.network = network ? displayText(textOf(*network)) : "";
    const Json* catchingUp = syncInfo ? member(*syncInfo, "catching_up") : nullptr;
    // Only a JSON true counts as syncing; a missing flag or the string "true" reads as false.
    out.isSyncing = catchingUp && catchingUp->is_boolean() && catchingUp->get<bool>();
    out.latencyMs = latencyMs;
    // A height is a decimal string (or, from some servers, a number); anything else, or one
    // past 18 digits, is no height at all rather than a broken status.
    const Json* height = syncInfo ? member(*syncInfo, "latest_block_height") : nullptr;
    if (height && height->is_string()) {
        const std::string& digits = height->get_ref<const std::string&>();
        // The digit check also rules out signs and blanks, which stoll would accept. With at most
        // 18 digits the largest value is 999999999999999999, well inside a signed 64-bit integer,
        // so stoll cannot throw here.
        if (!digits.empty() && digits.size() <= 18 &&
            std::all_of(digits.begin(), digits.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            out.latestHeight = std::stoll(digits);
        }
    } else if (height && height->is_number_unsigned()) {
        const auto value = height->get<std::uint64_t>();
        // The same bound as the 18 digits above, so a height is judged alike in both spellings,
        // and the cast cannot overflow.
        if (value < 1'000'000'000'000'000'000ULL)
            out.latestHeight = static_cast<std::int64_t>(value);
    }
    return out;
}

// Keeps the node's order, drops duplicates and stops at kMaxParticipantHosts. A missing list means
// no hosts, while a list or an entry of the wrong type throws. An entry that merely lacks a usable
// URL is skipped, so one bad participant does not cost the others.
std::vector<std::string> NodeClient::parseParticipantHosts(const Json& answer) {
    const Json* active = member(answer, "active_participants");
    const Json* participants = active ? member(*active, "participants") : nullptr;
    if (!participants) return {};
    if (!participants->is_array())
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "Invalid participant list").toStdString());
    std::vector<std::string> hosts;
    std::unordered_set<std::string> seen;
    for (const Json& participant : *participants) {
        if (!participant.is_object())
            throw LirmaException(
                QCoreApplication::translate("NodeAnswers", "Invalid participant list")
                    .toStdString());
        const Json* inferenceUrl = member(participant, "inference_url");
        if (!inferenceUrl || !inferenceUrl->is_string()) continue;
        const std::string& text = inferenceUrl->get_ref<const std::string&>();
        if (text.empty()) continue;
        const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
        if (!url.isValid()) continue;
        // The encoded form keeps international names as plain ASCII.
        std::string host = url.host(QUrl::FullyEncoded).toStdString();
        // Only the host is compared, so two URLs that differ in scheme, port or path count once.
        // `insert` copies the host into `seen`, which leaves the original free to be moved into
        // the result below.
        if (host.empty() || !seen.insert(host).second) continue;
        hosts.push_back(std::move(host));
        if (hosts.size() == kMaxParticipantHosts) break;
    }
    return hosts;
}

// The two counters are needed for signing a transaction, so a malformed one throws instead of
// silently becoming 0. Only a counter that is missing or null reads as 0.
AccountInfo NodeClient::parseAccountInfo(const Json& answer) {
    const Json* account = member(answer, "account");
    if (!account || !account->is_object())
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "Account not found in answer")
                .toStdString());
    // Plain accounts carry their counters at the top, module accounts under "base_account" and
    // vesting accounts one level deeper, under "base_vesting_account".
    const Json* base = member(*account, "base_account");
    if (!base) {
        const Json* vesting = member(*account, "base_vesting_account");
        if (vesting) base = member(*vesting, "base_account");
    }
    const Json& fields = base ? *base : *account;
    // `account` was checked above, but a nested "base_account" may still be of another type, for
    // example a string.
    if (!fields.is_object())
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "Account not found in answer")
                .toStdString());
    AccountInfo info;
    info.accountNumber = decimalCounter(
        member(fields, "account_number"),
        QT_TRANSLATE_NOOP("NodeAnswers", "Invalid account number in account answer"));
    info.sequence =
        decimalCounter(member(fields, "sequence"),
                       QT_TRANSLATE_NOOP("NodeAnswers", "Invalid sequence in account answer"));
    return info;
}

// Strict about types: a wrongly typed field throws, a missing one keeps the default of
// BroadcastResult. A refusal by the chain is not an exception here; it comes back as a nonzero
// `code` with its reason in `rawLog`, so callers have to look at the code.
BroadcastResult NodeClient::parseBroadcastResult(const Json& answer) {
    const Json* response = member(answer, "tx_response");
    if (!response || !response->is_object())
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "Invalid broadcast answer").toStdString());
    BroadcastResult result;
    if (const Json* code = member(*response, "code")) {
        if (!code->is_number_integer())
            throw LirmaException(
                QCoreApplication::translate("NodeAnswers", "Invalid broadcast answer")
                    .toStdString());
        result.code = code->get<std::int64_t>();
    }
    if (const Json* hash = member(*response, "txhash")) {
        if (!hash->is_string())
            throw LirmaException(
                QCoreApplication::translate("NodeAnswers", "Invalid broadcast answer")
                    .toStdString());
        result.txhash = hash->get<std::string>();
    }
    if (const Json* log = member(*response, "raw_log")) {
        if (!log->is_string())
            throw LirmaException(
                QCoreApplication::translate("NodeAnswers", "Invalid broadcast answer")
                    .toStdString());
        result.rawLog = displayText(log->get_ref<const std::string&>());
    }
    return result;
}

// Judges a look-up more leniently than a broadcast: an answer that cannot be used gives nullopt
// instead of an exception. Each caller decides what that means; getTxByHash passes it on, findTx
// turns it into an error.
std::optional<BroadcastResult> NodeClient::parseTxLookup(const Json& answer,
                                                         const std::string& requestedHash) {
    const Json* response = member(answer, "tx_response");
    if (!response || !response->is_object()) return std::nullopt;
    BroadcastResult result;
    if (const Json* code = member(*response, "code")) {
        if (!code->is_number_integer()) return std::nullopt;
        result.code = code->get<std::int64_t>();
    }
    const Json* hash = member(*response, "txhash");
    // An answer without a hash is taken to be about the requested transaction, so the comparison
    // below then always passes.
    result.txhash = hash ? textOf(*hash) : requestedHash;
    // Hex case is not significant; any other difference means another transaction.
    if (QString::fromStdString(result.txhash)
            .compare(QString::fromStdString(requestedHash), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    const Json* log = member(*response, "raw_log");
    result.rawLog = log ? displayText(textOf(*log)) : "";
    // decimalCounter reports a malformed height by throwing; caught here so that this function
    // keeps to its nullopt convention. A missing height becomes 0.
    try {
        result.height = static_cast<std::int64_t>(
            decimalCounter(member(*response, "height"),
                           QT_TRANSLATE_NOOP("NodeAnswers", "Invalid height in transaction")));
    } catch (const LirmaException&) {
        return std::nullopt;
    }
    return result;
}

// ----- requests -------------------------------------------------------------------------------
// Each coroutine copies the client's pieces before its first wait and never touches `this`
// afterwards.

QCoro::Task<NodeStatus> NodeClient::getNodeStatus() const {
    auto http = http_;
    const std::string url = rpcUrl_ + "/status";
    QElapsedTimer stopwatch;
    stopwatch.start();
    // The deadline is read while the call is being built, before the coroutine can suspend, so no
    // local copy is needed to keep the rule above.
    const Json answer = co_await http->get(url, deadlines_.probe);
    co_return parseNodeStatus(answer, stopwatch.elapsed());
}

// Uses the plain node URL even in proxy mode, since this path belongs neither to the chain API nor
// to the RPC prefix. Every failure, including an invalid list, gives an empty result, so an empty
// list does not prove that the node has no participants.
QCoro::Task<std::vector<std::string>> NodeClient::fetchParticipantHosts() const {
    auto http = http_;
    const std::string url = nodeUrl_ + "/v1/epochs/current/participants";
    const auto deadline = deadlines_.probe;
    try {
        const Json answer = co_await http->get(url, deadline);
        co_return parseParticipantHosts(answer);
    } catch (const std::exception&) {
        co_return std::vector<std::string>{};
    }
}

QCoro::Task<AccountInfo> NodeClient::getAccountInfo(std::string address) const {
    auto http = http_;
    const auto deadline = deadlines_.read;
    const Json answer = co_await http->get(apiUrl_ + ApiEndpoints::account(address), deadline);
    co_return parseAccountInfo(answer);
}

// In sync mode the node answers after its own check of the transaction, before any block contains
// it. A zero `code` therefore means accepted for inclusion, not executed; the outcome has to be
// looked up later by hash. HTTP failures pass through, so the caller can still ask
// HttpException::neverSent whether the node could have acted on the request.
QCoro::Task<BroadcastResult> NodeClient::broadcastTx(std::string txBase64) const {
    auto http = http_;
    Json body = Json::object();
    body["tx_bytes"] = std::move(txBase64);
    body["mode"] = "BROADCAST_MODE_SYNC";
    const Json answer =
        co_await http->post(apiUrl_ + kTxsPath, std::move(body), deadlines_.broadcast);
    co_return parseBroadcastResult(answer);
}

// nullopt covers every failure alike: not found, node unreachable or unusable answer. Code that
// must know that the transaction is absent needs findTx. `hash` is taken by value so that it lives
// in the coroutine's frame and can still be compared after the wait.
QCoro::Task<std::optional<BroadcastResult>> NodeClient::getTxByHash(std::string hash) const {
    auto http = http_;
    const auto deadline = deadlines_.read;
    const std::string url = apiUrl_ + kTxsPath + "/" + hash;
    try {
        const Json answer = co_await http->get(url, deadline);
        co_return parseTxLookup(answer, hash);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

// nullopt means that the node itself said it does not know the hash. Anything less certain throws,
// so a caller does not mistake a time-out for a transaction that never arrived.
QCoro::Task<std::optional<BroadcastResult>> NodeClient::findTx(std::string hash) const {
    auto http = http_;
    const auto deadline = deadlines_.read;
    const std::string url = apiUrl_ + kTxsPath + "/" + hash;
    Json answer;
    try {
        answer = co_await http->get(url, deadline);
    } catch (const HttpException& error) {
        // The gateway turns the chain's NotFound into 404; some nodes answer it with another
        // status but the same words.
        if (error.status() == 404) co_return std::nullopt;
        // The status is required because transport failures can use the same words: an unresolved
        // host name is also reported as "not found", and that says nothing about the transaction.
        // The node's own message is part of what(), as in "HTTP 500: tx not found".
        if (error.status() && QString::fromUtf8(error.what())
                                  .contains(QStringLiteral("not found"), Qt::CaseInsensitive))
            co_return std::nullopt;
        throw;
    }
    std::optional<BroadcastResult> found = parseTxLookup(answer, hash);
    // The node did answer, but with something malformed or about another transaction. Returning
    // nullopt here would wrongly claim that the transaction is unknown.
    if (!found)
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "Invalid transaction answer").toStdString());
    co_return found;
}

QCoro::Task<Json> NodeClient::getSpendableBalance(std::string address) const {
    auto http = http_;
    const auto deadline = deadlines_.read;
    co_return co_await http->get(apiUrl_ + ApiEndpoints::spendableBalances(address), deadline);
}

// Only a 404 becomes nullopt. Other failures are rethrown, so a node error is not shown as an
// account without vesting.
QCoro::Task<std::optional<Json>> NodeClient::getVesting(std::string address) const {
    auto http = http_;
    const auto deadline = deadlines_.read;
    const std::string url = apiUrl_ + ApiEndpoints::totalVesting(address);
    try {
        co_return co_await http->get(url, deadline);
    } catch (const HttpException& error) {
        if (!hasStatus(error, {404})) throw;
    }
    co_return std::nullopt;
}

// Runs the searches one after another and leaves out those that fail. The result can thus be
// shorter than `heads`, or empty, and an answer's position does not tell which head it belongs to.
// Callers that must notice a failure use getHistoryPage. The parameters are values because the
// coroutine outlives the call that started it.
QCoro::Task<std::vector<Json>> NodeClient::searches(std::vector<std::string> heads,
                                                    std::string address) const {
    auto http = http_;
    const auto deadline = deadlines_.read;
    const std::string base = apiUrl_ + kTxsPath;
    std::vector<Json> answers;
    for (const std::string& head : heads) {
        try {
            answers.push_back(co_await http->get(base + head + address + kSearchTail, deadline));
        } catch (const std::exception&) {
        }
    }
    co_return answers;
}

// Fetches one page of a single search and, unlike `searches`, lets failures through, so a failed
// page can be told from an empty one.
QCoro::Task<Json> NodeClient::getHistoryPage(HistoryQuery query, std::string address,
                                             std::size_t offset) const {
    // Indexed by the numeric value of HistoryQuery, so the order here must follow the enumerators.
    // A swapped pair would compile and quietly return the wrong kind of history.
    static const std::string* const kHeads[kHistoryQueryCount] = {&heads::kBankSent,
                                                                  &heads::kBankReceived,
                                                                  &heads::kVestingRewards,
                                                                  &heads::kCollateralDeposits,
                                                                  &heads::kCollateralWithdrawals,
                                                                  &heads::kGrants,
                                                                  &heads::kUnjails,
                                                                  &heads::kVotes,
                                                                  &heads::kContracts};
    static_assert(kHistoryPageSize == 50, "the search tail asks for pages of 50");
    const auto index = static_cast<std::size_t>(query);
    // Guards the table against a value cast from outside the enumeration; a negative one becomes a
    // huge index and is caught too. As this is a coroutine, the exception reaches the caller when
    // the task is awaited.
    if (index >= kHistoryQueryCount) throw LirmaException("Unknown history search");
    std::string url = apiUrl_ + kTxsPath + *kHeads[index] + address + kSearchTail;
    // Left out for the first page, whose URL is then identical to the one `searches` builds for
    // the same head.
    if (offset > 0) url += "&pagination.offset=" + std::to_string(offset);
    auto http = http_;
    co_return co_await http->get(url, deadlines_.read);
}

// Not a coroutine itself: it passes on the task of `searches`, which owns its copies of the heads
// and the address. A transfer from the address to itself can match both searches, and nothing is
// merged here, so it may appear in both answers.
QCoro::Task<std::vector<Json>> NodeClient::getTxHistory(std::string address) const {
    return searches({heads::kBankSent, heads::kBankReceived}, std::move(address));
}

QCoro::Task<std::vector<Json>> NodeClient::getVestingRewards(std::string address) const {
    return searches({heads::kVestingRewards}, std::move(address));
}

QCoro::Task<std::vector<Json>> NodeClient::getCollateralTxHistory(std::string address) const {
    return searches({heads::kCollateralDeposits, heads::kCollateralWithdrawals},
                    std::move(address));
}

QCoro::Task<std::vector<Json>> NodeClient::getGrantTxHistory(std::string address) const {
    return searches({heads::kGrants}, std::move(address));
}

QCoro::Task<std::vector<Json>> NodeClient::getUnjailTxHistory(std::string address) const {
    return searches({heads::kUnjails}, std::move(address));
}

QCoro::Task<std::vector<Json>> NodeClient::getVoteTxHistory(std::string address) const {
    return searches({heads::kVotes}, std::move(address));
}

QCoro::Task<std::vector<Json>> NodeClient::getContractTxHistory(std::string address) const {
    return searches({heads::kContracts}, std::move(address));
}

// Any failure gives nullopt, so the caller cannot tell an unreachable node from a refused request.
// A present value is the raw answer, which is JSON null if the body was empty.
QCoro::Task<std::optional<Json>> NodeClient::getProposals(int status) const {
    auto http = http_;
    const auto deadline = deadlines_.read;
    const std::string url = apiUrl_ + ApiEndpoints::proposals(status);
    try {
        co_return co_await http->get(url, deadline);
    } catch (const std::exception&) {
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> NodeClient::getProposal(std::string id) const {
    auto http = http_;
    const auto deadline = deadlines_.read;
    const std::string url = apiUrl_ + ApiEndpoints::proposal(id);
    try {
        co_return co_await http->get(url, deadline);
    } catch (const std::exception&) {
    }
    co_return std::nullopt;
}

// 404 means no collateral record and gives nullopt; every other failure is rethrown so that it is
// not taken for a missing deposit.
QCoro::Task<std::optional<Json>> NodeClient::getCollateral(std::string address) const {
    auto http = http_;
    const auto deadline = deadlines_.read;
    const std::string url = apiUrl_ + ApiEndpoints::collateral(address);
    try {
        co_return co_await http->get(url, deadline);
    } catch (const HttpException& error) {
        if (!hasStatus(error, {404})) throw;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> NodeClient::getUnbondingCollateral(std::string address) const {
    auto http = http_;
    const auto deadline = deadlines_.read;
    const std::string url = apiUrl_ + ApiEndpoints::unbondingCollateral(address);
    try {
        co_return co_await http->get(url, deadline);
    } catch (const HttpException& error) {
        if (!hasStatus(error, {404})) throw;
    }
    co_return std::nullopt;
}

// Both 404 and 400 count as "no such validator". Other HTTP-layer failures, including those
// without a status, are rethrown, while a 2xx answer that is not valid JSON also ends as nullopt.
QCoro::Task<std::optional<Json>> NodeClient::getValidatorInfo(std::string valoperAddress) const {
    auto http = http_;
    const auto deadline = deadlines_.read;
    const std::string url = apiUrl_ + ApiEndpoints::validator(valoperAddress);
    try {
        co_return co_await http->get(url, deadline);
    } catch (const HttpException& error) {
        // HttpException derives from std::exception, so its handler has to come first. A rethrow
        // from it leaves the function and is not caught by the handler after it.
        if (!hasStatus(error, {404, 400})) throw;
    } catch (const std::exception&) {
    }
    co_return std::nullopt;
}

}  // namespace lirma
