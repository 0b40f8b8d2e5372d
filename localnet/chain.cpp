/*
 * Runs a simulated chain in memory: it answers node-style requests, takes signed transactions,
 * makes blocks, and saves and loads its state as JSON. A broadcast is decoded, checked against the
 * state plus the waiting transactions, and queued; openBlock() keeps a snapshot and raises the
 * height, then deliverMempool() runs the queue. Queries read through a View, so one node can show
 * an older state than another. Refusals travel inside as ChainError and leave as a code in the
 * answer. References and pointers into state_, txs_ and pending_ should not be held across a
 * block.
 */
#include "localnet/chain.h"

#include <openssl/sha.h>
#include <secp256k1.h>

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/bytes.h"
#include "core/crypto/address_service.h"
#include "core/crypto/bech32.h"
#include "core/crypto/secp256k1_context.h"
#include "core/errors.h"
#include "localnet/proto_reader.h"

namespace lirma::localnet {

namespace {

// Goes into the sign document, the status answer and the state file alike. Changing it makes
// signatures made for the old id fail in broadcast() and saved files fail in fromJson().
const std::string kChainId = "lirma-mainnet";
// The one denomination the ledger knows: balances are bare amounts, and debit() in
// executeMessage() refuses a coin that names another one.
const std::string kDenom = "nlirma";
const std::string kTxsPath = "/cosmos/tx/v1beta1/txs";
const std::string kPubKeyType = "/cosmos.crypto.secp256k1.PubKey";
// The auth module's default max_memo_characters, which it compares with the memo's byte length.
constexpr std::size_t kMaxMemoBytes = 256;
// The SDK's codes for a malformed address and malformed coins: the messages' own validation,
// which the check runs (unlike the messages themselves).
constexpr std::int64_t kInvalidAddressCode = 7;
constexpr std::int64_t kInvalidCoinsCode = 10;

// Tells applyCheck() which failures refuse a transaction at the door and which wait for the block.
// The numbers mean this only in the "sdk" codespace, so the caller has to compare the codespace
// too.
bool isValidationRefusal(std::int64_t code) {
    return code == kInvalidAddressCode || code == kInvalidCoinsCode;
}

// A refusal or failure with the chain's code, codespace and log.
struct ChainError {
    std::int64_t code;
    std::string codespace;
    std::string log;
    // Set by execute(), which alone knows the position; fail() leaves it at 0.
    std::size_t messageIndex = 0;  // of the message that failed, when a message ran
};

// ChainError has no std::exception base, so the catch in handle() does not stop it. A path that
// can reach fail() has to catch ChainError itself, as broadcast(), transfer(), deliver() and the
// mempool checks do.
[[noreturn]] void fail(std::int64_t code, const std::string& codespace, const std::string& log) {
    throw ChainError{code, codespace, log};
}

// An account address a message names must be this chain's bech32 (prefix and checksum).
void requireAddress(const std::string& role, const std::string& address) {
    if (!AddressService::validate(address)) {
        fail(kInvalidAddressCode, "sdk",
             "invalid " + role + " address: decoding bech32 failed: invalid address");
    }
}

// Bytes that cannot be read as a transaction end here, with code 2. Fields and decodeMessage() use
// it, so a broken nested message gets the same kind of answer as a broken outer one.
[[noreturn]] void parseError(const std::string& detail) {
    fail(2, "sdk", detail + ": tx parse error");
}

bool startsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

// Transaction hashes are stored in upper case, and findTx() and findPending() raise the hash they
// are given to match. The cast to unsigned char is needed because std::toupper is undefined for
// negative values.
std::string upperHex(const Bytes& bytes) {
    std::string hex = toHex(bytes);
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

Bytes sha256(const Bytes& data) {
    Bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(data.data(), data.size(), digest.data());
    return digest;
}

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Accepts plain decimal digits only: "", "-5", "1.5" and "1e3" all give nullopt. The length cap
// keeps a request from handing over a number of arbitrary size, and the digit test runs before the
// text reaches Amount's constructor.
std::optional<Amount> parseDigits(const std::string& digits) {
    if (digits.empty() || digits.size() > 80) return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return Amount(digits);
}

// Amounts go out as decimal strings, since a JSON number read as a double loses digits above 2^53.
Json coin(const Amount& amount) { return {{"denom", kDenom}, {"amount", amount.str()}}; }

ChainAnswer answerJson(Json body, int status = 200) { return {status, std::move(body)}; }

// A node-style error: {"code": <code>, "message": <message>, "details": []}.
ChainAnswer answerError(int status, const std::string& message, int code) {
    return {status, {{"code", code}, {"message", message}, {"details", Json::array()}}};
}

// Only the body; the caller adds the 404 status through answerJson(). The code 5 is the gRPC
// number for the NotFound named in the message.
Json notFound(const std::string& what) {
    return {{"code", 5},
            {"message", "rpc error: code = NotFound desc = " + what + ": key not found"},
            {"details", Json::array()}};
}

// The fields of one message level by number (the last value of a field wins, as protobuf reads
// singular fields), and every value for repeated ones.
struct Fields {
    std::vector<ProtoField> all;

    // Turns whatever the decoder throws into a ChainError, so that malformed bytes become a coded
    // refusal of the transaction and not the 400 that handle() gives for other exceptions.
    explicit Fields(const Bytes& data) {
        try {
            all = decodeProto(data);
        } catch (const std::exception& error) {
            parseError(error.what());
        }
    }
    // The pointer leads into this object's own vector, so the Fields must outlive it. The scan
    // goes on after a hit because a later occurrence replaces an earlier one.
    const ProtoField* get(std::uint32_t number) const {
        const ProtoField* found = nullptr;
        for (const auto& field : all) {
            if (field.number == number) found = &field;
        }
        return found;
    }
    // Keeps the order of the bytes, which for messages is the order they run in. The pointers have
    // the same lifetime limit as those of get(), so do not call this on a temporary and keep the
    // result.
    std::vector<const ProtoField*> every(std::uint32_t number) const {
        std::vector<const ProtoField*> found;
        for (const auto& field : all) {
            if (field.number == number) found.push_back(&field);
        }
        return found;
    }
    // An absent field reads as "", because proto3 leaves default values out of the bytes. A field
    // that is present with another wire type than 2 (length-delimited) is an error and not a
    // default.
    std::string string(std::uint32_t number) const {
        const ProtoField* field = get(number);
        if (field && field->wireType != 2) parseError("wrong wire type");
        return field ? text(field->bytes) : "";
    }
    Bytes bytes(std::uint32_t number) const {
        const ProtoField* field = get(number);
        if (field && field->wireType != 2) parseError("wrong wire type");
        return field ? field->bytes : Bytes{};
    }
    // Absent reads as 0, the proto3 default: the first transaction of an account has sequence 0
    // and so carries no sequence field at all. Wire type 0 is the varint.
    std::uint64_t varint(std::uint32_t number) const {
        const ProtoField* field = get(number);
        if (field && field->wireType != 0) parseError("wrong wire type");
        return field ? field->varint : 0;
    }
};

Json decodeCoin(const Bytes& data) {
    Fields coinFields(data);
    return {{"denom", coinFields.string(1)}, {"amount", coinFields.string(2)}};
}

// The fraction is cut to milliseconds and written only when nanos is not zero: 123456789 gives
// ".123", 500 gives ".000", and 0 gives a time without a fraction. The text ends in Z, as the time
// is in UTC.
std::string rfc3339(std::int64_t seconds, std::int64_t nanos) {
    QDateTime time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).addMSecs(nanos / 1'000'000);
    return (nanos ? time.toString(Qt::ISODateWithMs) : time.toString(Qt::ISODate)).toStdString();
}

// An operator address and its account address hold the same data under two prefixes, so decoding
// one and encoding the data again gives the other. The parseError() inside the try passes the
// handler, since ChainError is not a LirmaException.
std::string accountOfValoper(const std::string& valoper) {
    try {
        const Bech32::Decoded decoded = Bech32::decode(valoper);
        if (decoded.hrp != "lirmavaloper") parseError("invalid validator address");
        return Bech32::encode("lirma", decoded.data);
    } catch (const LirmaException&) {
        parseError("invalid validator address");
    }
}

// Works in both directions: decodeMessage() writes the name into the message's JSON, and
// executeMessage() finds the number again by comparing names. An unknown number, or the 0 of an
// absent field, gives the UNSPECIFIED name, which the vote then refuses.
const char* voteOptionName(std::uint64_t option) {
    switch (option) {
        case 1:
            return "VOTE_OPTION_YES";
        case 2:
            return "VOTE_OPTION_ABSTAIN";
        case 3:
            return "VOTE_OPTION_NO";
        case 4:
            return "VOTE_OPTION_NO_WITH_VETO";
    }
    return "VOTE_OPTION_UNSPECIFIED";
}

// The numbers are those of Proposal::status: endVotingPeriods() looks for 2 and sets 3 or 4, and
// the proposal list filters by the same numbers.
const char* proposalStatusName(int status) {
    switch (status) {
        case 1:
            return "PROPOSAL_STATUS_DEPOSIT_PERIOD";
        case 2:
            return "PROPOSAL_STATUS_VOTING_PERIOD";
        case 3:
            return "PROPOSAL_STATUS_PASSED";
        case 4:
            return "PROPOSAL_STATUS_REJECTED";
        case 5:
            return "PROPOSAL_STATUS_FAILED";
    }
    return "PROPOSAL_STATUS_UNSPECIFIED";
}

// Unpacks the two layers of a protobuf Any: field 1 is the type URL and field 2 the message's own
// bytes. The result carries the signer, which broadcast() matches with the key, and a JSON form
// that serves both as the shown transaction and as the input of executeMessage().
ChainMessage decodeMessage(const Bytes& any) {
    Fields anyFields(any);
    ChainMessage message;
    message.typeUrl = anyFields.string(1);
    const Fields fields(anyFields.bytes(2));
    Json json = {{"@type", message.typeUrl}};
    if (message.typeUrl == "/cosmos.bank.v1beta1.MsgSend") {
        // The chained assignment fills the JSON field and the signer from one value, so the two
        // cannot differ.
        json["from_address"] = message.signer = fields.string(1);
        json["to_address"] = fields.string(2);
        json["amount"] = Json::array();
        for (const ProtoField* c : fields.every(3)) json["amount"].push_back(decodeCoin(c->bytes));
    } else if (message.typeUrl == "/cosmos.gov.v1.MsgVote") {
        // Written as a string, as protobuf's JSON form does with 64-bit numbers; executeMessage()
        // reads it back with std::stoull.
        json["proposal_id"] = std::to_string(fields.varint(1));
        json["voter"] = message.signer = fields.string(2);
        json["option"] = voteOptionName(fields.varint(3));
        json["metadata"] = fields.string(4);
    } else if (message.typeUrl == "/cosmos.slashing.v1beta1.MsgUnjail") {
        json["validator_addr"] = fields.string(1);
        // The message names only the validator, so the signer is derived from it. That is what
        // ties an unjail to the operator's own key.
        message.signer = accountOfValoper(fields.string(1));
    } else if (message.typeUrl == "/cosmos.authz.v1beta1.MsgGrant") {
        json["granter"] = message.signer = fields.string(1);
        json["grantee"] = fields.string(2);
        const Fields grant(fields.bytes(3));
        const Fields authorization(grant.bytes(1));
        Json auth = {{"@type", authorization.string(1)}};
        // Only a generic authorization names a message type. Others keep just their "@type", and
        // executeMessage() then stores the grant with an empty type.
        if (authorization.string(1) == "/cosmos.authz.v1beta1.GenericAuthorization") {
            auth["msg"] = Fields(authorization.bytes(2)).string(1);
        }
        // A grant without an expiration reads as 0 seconds, so its date becomes
        // 1970-01-01T00:00:00Z and executeMessage() refuses it as past.
        const Fields expiration(grant.bytes(2));
        json["grant"] = {{"authorization", auth},
                         {"expiration", rfc3339(static_cast<std::int64_t>(expiration.varint(1)),
                                                static_cast<std::int64_t>(expiration.varint(2)))}};
    } else if (message.typeUrl == "/inference.collateral.MsgDepositCollateral" ||
               message.typeUrl == "/inference.collateral.MsgWithdrawCollateral") {
        json["participant"] = message.signer = fields.string(1);
        json["amount"] = decodeCoin(fields.bytes(2));
    } else {
        // A new message type needs a branch here and one in executeMessage(). With only this one,
        // the message would be accepted and included with its "message" event but change nothing
        // in the ledger.
        parseError("unable to resolve type URL " + message.typeUrl);
    }
    message.json = std::move(json);
    return message;
}

// The sign document as the chain rebuilds it with a standard proto3 encoder: a zero account
// number is left out.
Bytes signDoc(const Bytes& body, const Bytes& authInfo, std::uint64_t accountNumber) {
    Bytes out;
    // Base-128 varint, lowest seven bits first, with the top bit set on all bytes but the last.
    // 300 becomes AC 02: 300 & 0x7F is 0x2C, with the top bit 0xAC, and 300 >> 7 is 2. Zero still
    // writes one byte.
    auto varint = [&](std::uint64_t value) {
        for (; value > 0x7F; value >>= 7) out.push_back(static_cast<std::uint8_t>(value | 0x80));
        out.push_back(static_cast<std::uint8_t>(value));
    };
    auto bytesField = [&](std::uint32_t number, const Bytes& value) {
        // The tag is the field number shifted by three with the wire type in the low bits: field 1
        // gives 0x0A, field 2 gives 0x12 and field 3 gives 0x1A.
        varint(number << 3 | 2);
        varint(value.size());
        out.insert(out.end(), value.begin(), value.end());
    };
    // The signature covers these bytes, so the order of the fields and the raw body and auth info
    // must stay exactly as they are. Encoding the two again from decoded fields could change a
    // byte and make a good signature fail.
    bytesField(1, body);
    bytesField(2, authInfo);
    bytesField(3, Bytes(kChainId.begin(), kChainId.end()));
    if (accountNumber != 0) {
        // Tag 0x20: field 4 with wire type 0, a varint.
        varint(4 << 3);
        varint(accountNumber);
    }
    return out;
}

bool verify(const Bytes& publicKey, const Bytes& signature, const Bytes& digest) {
    // The sizes are checked first because the compact signature parser takes no length and reads
    // 64 bytes from the pointer. 33 bytes is the compressed form of a public key.
    if (signature.size() != 64 || publicKey.size() != 33) return false;
    secp256k1_pubkey key;
    secp256k1_ecdsa_signature sig;
    if (!secp256k1_ec_pubkey_parse(secp256k1Context(), &key, publicKey.data(), publicKey.size())) {
        return false;
    }
    if (!secp256k1_ecdsa_signature_parse_compact(secp256k1Context(), &sig, signature.data())) {
        return false;
    }
    // Verification refuses high-S signatures, as the chain does.
    return secp256k1_ecdsa_verify(secp256k1Context(), &sig, digest.data(), &key) == 1;
}

Json attribute(const std::string& key, const std::string& value) {
    return {{"key", key}, {"value", value}, {"index", true}};
}

Json event(const std::string& type, Json attributes) {
    return {{"type", type}, {"attributes", std::move(attributes)}};
}

}  // namespace

// Negative days give a time in the past. The format is one that endVotingPeriods() and the grant
// check can parse, so the result can serve as the end of a voting period or as an expiration.
std::string chainTimeFromNow(std::int64_t days) {
    return QDateTime::currentDateTimeUtc().addDays(days).toString(Qt::ISODate).toStdString();
}

namespace {

std::string nowRfc3339() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
}

// Splits first and decodes afterwards, so an encoded & or = inside a value does not cut it.
// "page=2&order_by" gives page "2" and order_by "". Only values are decoded, and when a key is
// repeated the last one wins.
std::map<std::string, std::string> queryParameters(const std::string& query) {
    std::map<std::string, std::string> params;
    std::size_t start = 0;
    // The <= lets the loop run once for an empty query, which stores an empty key that no caller
    // asks for. A final pair without a trailing & ends the loop because start then becomes size +
    // 1.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        const std::string key = pair.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
        params[key] = QUrl::fromPercentEncoding(QByteArray::fromStdString(value)).toStdString();
        start = end + 1;
    }
    return params;
}

// "a.b='x' AND c.d='y'" -> {"a.b=x", "c.d=y"}.
std::vector<std::string> queryTerms(const std::string& query) {
    std::vector<std::string> terms;
    std::size_t start = 0;
    const std::string separator = " AND ";
    while (start < query.size()) {
        std::size_t end = query.find(separator, start);
        if (end == std::string::npos) end = query.size();
        std::string term = query.substr(start, end - start);
        term.erase(std::remove(term.begin(), term.end(), '\''), term.end());
        terms.push_back(term);
        start = end + separator.size();
    }
    return terms;
}

}  // namespace

// Without a number the account takes the next free one. A given number moves the counter only
// upwards: with the counter at 5, number 9 makes it 10, while number 3 leaves it at 5. An account
// already at the address is replaced, and the returned reference goes stale once a transaction
// succeeds, as state_ is then replaced as a whole.
Account& Chain::addAccount(const std::string& address, Amount balance,
                           std::optional<std::uint64_t> accountNumber) {
    Account account;
    account.accountNumber = accountNumber ? *accountNumber : state_.nextAccountNumber;
    state_.nextAccountNumber = std::max(state_.nextAccountNumber, account.accountNumber + 1);
    account.balance = balance;
    return state_.accounts[address] = account;
}

Proposal& Chain::addProposal(Proposal proposal) {
    // Read before the proposal is moved from. A proposal with the same id is replaced.
    const std::uint64_t id = proposal.id;
    return state_.proposals[id] = std::move(proposal);
}

// Calling it again for a known validator just sets the flag, so it can also jail one that is
// already there.
void Chain::addValidator(const std::string& valoperAddress, bool jailed) {
    state_.validators[valoperAddress] = jailed;
}

// Falsifies only what the account query shows; the ledger keeps the true numbers. A client that
// signs with a skewed sequence is refused with code 32, and one that signs with a skewed account
// number with code 4, because the sequence is compared before the signature.
void Chain::skewAccountAnswers(const std::string& address, std::int64_t accountNumberDelta,
                               std::int64_t sequenceDelta) {
    skews_[address] = {accountNumberDelta, sequenceDelta};
}

// The pointer leads into txs_ and goes stale when the next transaction is added. rest() also uses
// it to work out the transaction's index, so it must point at the stored element and not at a
// copy.
const IncludedTx* Chain::findTx(const std::string& hash) const {
    std::string wanted = hash;
    for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const IncludedTx& tx : txs_) {
        if (tx.hash == wanted) return &tx;
    }
    return nullptr;
}

// Stamps the height and time at the moment of inclusion. Calling it before openBlock() would file
// the transaction under the previous block.
IncludedTx& Chain::include(IncludedTx tx) {
    tx.height = height_;  // the caller has opened the block
    tx.timestamp = nowRfc3339();
    txs_.push_back(std::move(tx));
    return txs_.back();
}

// Unlike include() this keeps the height and timestamp the caller set and opens no block. Searches
// list transactions in the order they were added, not by height, so past ones should be recorded
// oldest first.
const IncludedTx& Chain::recordPast(IncludedTx tx) {
    txs_.push_back(std::move(tx));
    return txs_.back();
}

namespace {

// A transaction the chain makes itself (a reward claim, a faucet payment): no signature.
Json unsignedTx(const Json& message) {
    // Has the same outline as the JSON that broadcast() builds, with the signer and signature
    // lists empty, so readers of a transaction find its messages and memo in the same places.
    return {{"body",
             {{"messages", Json::array({message})},
              {"memo", ""},
              {"timeout_height", "0"},
              {"extension_options", Json::array()},
              {"non_critical_extension_options", Json::array()}}},
            {"auth_info", {{"signer_infos", Json::array()}, {"fee", {{"amount", Json::array()}}}}},
            {"signatures", Json::array()}};
}

// There are no signed bytes to hash, so a text seed stands in for them. The seed has to differ
// between transactions, since findTx() returns the first one with a given hash.
std::string systemTxHash(const std::string& seed) {
    return upperHex(sha256(Bytes(seed.begin(), seed.end())));
}

}  // namespace

const IncludedTx& Chain::payVestingReward(const std::string& address, Amount amount,
                                          std::int64_t epochIndex) {
    IncludedTx tx;
    // The height is part of the seed so that the same claim made in a later block gets another
    // hash. It is still the height before this claim's block is opened.
    tx.hash = systemTxHash(address + std::to_string(epochIndex) + std::to_string(height_));
    tx.signer = address;
    tx.messageTypes = {"/inference.inference.MsgClaimRewards"};
    const Json claim = {{"@type", "/inference.inference.MsgClaimRewards"},
                        {"creator", address},
                        {"epoch_index", std::to_string(epochIndex)},
                        {"seed", "0"}};
    tx.tx = unsignedTx(claim);
    tx.events = Json::array(
        {event("message", Json::array({attribute("action", claim["@type"].get<std::string>()),
                                       attribute("sender", address)})),
         event("vest_reward", Json::array({attribute("participant", address),
                                           attribute("amount", amount.str() + kDenom)}))});
    // The claim opens a block of its own; what waits in the mempool comes into it after.
    openBlock();
    // Changed after openBlock(), so the snapshot of the previous block does not show the reward
    // yet and a lagging node does not either. The reference is used at once because
    // deliverMempool() may replace state_.
    Account& account = hasAccount(address) ? state_.accounts.at(address) : addAccount(address, 0);
    account.vesting = account.vesting.value_or(0) + amount;
    include(std::move(tx));
    // Remembered as an index, not a reference: deliverMempool() can append to txs_ and move its
    // elements to new memory.
    const std::size_t index = txs_.size() - 1;
    deliverMempool();
    return txs_[index];
}

const IncludedTx& Chain::transfer(const std::string& from, const std::string& to, Amount amount) {
    const std::string typeUrl = "/cosmos.bank.v1beta1.MsgSend";
    ChainMessage send{typeUrl, from,
                      Json{{"@type", typeUrl},
                           {"from_address", from},
                           {"to_address", to},
                           {"amount", Json::array({coin(amount)})}}};
    // execute() looks the payer up with at(), which would throw a bare out_of_range for an unknown
    // account; this gives the caller a readable reason.
    if (!state_.accounts.count(from)) throw LirmaException("account " + from + " does not exist");
    // The payment is tried on a copy before a block is opened. If it fails, for lack of funds say,
    // the caller gets an exception and neither the state nor the height has changed.
    Ledger next = state_;
    Json events;
    try {
        events = execute({send}, next);
    } catch (const ChainError& failure) {
        throw LirmaException(failure.log);
    }
    IncludedTx tx;
    // The count of stored transactions keeps the hashes of equal payments apart: the second one
    // sees a higher count.
    tx.hash = systemTxHash(from + to + amount.str() + std::to_string(height_) +
                           std::to_string(txs_.size()));
    tx.signer = from;
    tx.messageTypes = {typeUrl};
    tx.tx = unsignedTx(send.json);
    tx.events = std::move(events);
    // The payment opens a block of its own; what waits in the mempool comes into it after.
    openBlock();
    // openBlock() has just kept the old state_ as the previous block's snapshot, so the new ledger
    // may only be put in place after it.
    state_ = std::move(next);
    include(std::move(tx));
    const std::size_t index = txs_.size() - 1;
    deliverMempool();
    return txs_[index];
}

// ----- serving ----------------------------------------------------------------------------------

ChainAnswer Chain::handle(std::size_t nodeIndex, const std::string& method,
                          const std::string& target, const std::string& body) {
    try {
        return route(nodeIndex, method, target, body);
    } catch (const std::exception& error) {
        // A request the readers above did not foresee (a limit that is not a number, ...).
        return answerError(400, std::string("invalid request: ") + error.what(), 3);
    }
}

ChainAnswer Chain::route(std::size_t nodeIndex, const std::string& method,
                         const std::string& target, const std::string& body) {
    std::string path = target;
    std::string query;
    // Split at the first question mark; a later one stays in the query.
    if (const std::size_t mark = path.find('?'); mark != std::string::npos) {
        query = path.substr(mark + 1);
        path = path.substr(0, mark);
    }
    if (path == "/chain-rpc/status" || path == "/status" ||
        path == "/v1/epochs/current/participants") {
        if (method != "GET") return answerError(405, "Method Not Allowed", 12);
        // The status and the participants come from the same view, so a lagging or frozen node
        // reports the older height in both.
        const View shown = view(nodeIndex);
        return answerJson(path == "/v1/epochs/current/participants"
                              ? participantsAnswer(shown)
                              : statusAnswer(nodeIndex, shown));
    }
    // Drops "/chain-api" but keeps the slash after it: "/chain-api/cosmos/tx" becomes
    // "/cosmos/tx". The same queries therefore work with and without the prefix.
    if (startsWith(path, "/chain-api/")) path = path.substr(std::string("/chain-api").size());
    return rest(view(nodeIndex), method, path, query, body);
}

// Only the height reveals a lagging node: the block time is the current time and catching_up is
// false whatever the view.
Json Chain::statusAnswer(std::size_t nodeIndex, const View& view) const {
    return {{"jsonrpc", "2.0"},
            {"id", -1},
            {"result",
             {{"node_info",
               {{"protocol_version", {{"p2p", "8"}, {"block", "11"}, {"app", "0"}}},
                {"network", kChainId},
                {"version", "0.38.12"},
                {"moniker", "node-" + std::to_string(nodeIndex)}}},
              {"sync_info",
               {{"latest_block_height", std::to_string(view.height)},
                {"latest_block_time", nowRfc3339()},
                {"catching_up", false}}},
              {"validator_info", {{"voting_power", "0"}}}}}};
}

Json Chain::participantsAnswer(const View& view) const {
    const std::vector<std::string>& urls = participantUrls_;
    Json participants = Json::array();
    for (std::size_t i = 0; i < urls.size(); ++i) {
        participants.push_back({{"index", "participant" + std::to_string(i)},
                                {"validator_key", ""},
                                {"weight", "100"},
                                {"inference_url", urls[i]},
                                {"models", Json::array()}});
    }
    return {{"active_participants",
             {{"participants", participants},
              {"epoch_group_id", std::to_string(epoch)},
              {"poc_start_block_height", std::to_string(view.height)}}},
            {"block_height", std::to_string(view.height)}};
}

ChainAnswer Chain::rest(const View& view, const std::string& method, const std::string& path,
                        const std::string& query, const std::string& body) {
    const Ledger& state = *view.ledger;
    // Returns what follows the head, or nullopt when nothing does, so a path that ends at the
    // slash falls through to the final 404. The rest may itself contain slashes and is then looked
    // up whole.
    auto tail = [&](const std::string& head) -> std::optional<std::string> {
        if (!startsWith(path, head) || path.size() == head.size()) return std::nullopt;
        return path.substr(head.size());
    };
    // A broadcast works on the live chain and takes no notice of the node's view: a transaction
    // sent to a lagging node enters the same mempool.
    if (path == kTxsPath && method == "POST") return broadcast(body);
    if (method != "GET") return answerError(501, "Not Implemented", 12);

    if (path == kTxsPath) return search(view, query);
    if (auto hash = tail(kTxsPath + "/")) {
        const IncludedTx* tx = findTx(*hash);
        // Hides what was included after the state this node shows. With a txCount of 3 only the
        // indexes 0 to 2 exist for it, although the chain may hold more.
        if (tx && static_cast<std::size_t>(tx - txs_.data()) >= view.txCount) tx = nullptr;
        if (!tx) return answerError(404, "tx not found: " + *hash, 5);
        return answerJson({{"tx", tx->tx}, {"tx_response", txResponseJson(*tx, true)}});
    }
    if (auto address = tail("/cosmos/auth/v1beta1/accounts/")) {
        auto it = state.accounts.find(*address);
        if (it == state.accounts.end()) {
            return answerJson(notFound("account " + *address + " not found"), 404);
        }
        std::int64_t number = static_cast<std::int64_t>(it->second.accountNumber);
        std::int64_t sequence = static_cast<std::int64_t>(it->second.sequence);
        if (auto skew = skews_.find(*address); skew != skews_.end()) {
            number += skew->second.first;
            sequence += skew->second.second;
        }
        return answerJson({{"account",
                            {{"@type", "/cosmos.auth.v1beta1.BaseAccount"},
                             {"address", *address},
                             {"pub_key", nullptr},
                             {"account_number", std::to_string(number)},
                             {"sequence", std::to_string(sequence)}}}});
    }
    if (auto address = tail("/cosmos/bank/v1beta1/spendable_balances/")) {
        Json balances = Json::array();
        auto it = state.accounts.find(*address);
        // An unknown address and an empty account both get a 200 with no balances, while the
        // account query above answers 404 for an unknown address.
        if (it != state.accounts.end() && it->second.balance > 0) {
            balances.push_back(coin(it->second.balance));
        }
        return answerJson(
            {{"balances", balances},
             {"pagination", {{"next_key", nullptr}, {"total", std::to_string(balances.size())}}}});
    }
    if (auto address = tail("/brevicore/inference/streamvesting/total_vesting/")) {
        auto it = state.accounts.find(*address);
        // No vesting at all is a 404, which differs from a vesting of zero. The optional in the
        // account keeps the two apart, here and for the collateral below.
        if (it == state.accounts.end() || !it->second.vesting) {
            return answerJson(notFound("vesting schedule for " + *address), 404);
        }
        return answerJson({{"total_amount", Json::array({coin(*it->second.vesting)})}});
    }
    if (auto address = tail("/brevicore/inference/collateral/collateral/")) {
        auto it = state.accounts.find(*address);
        if (it == state.accounts.end() || !it->second.collateral) {
            return answerJson(notFound("collateral for " + *address), 404);
        }
        return answerJson({{"amount", coin(*it->second.collateral)}});
    }
    if (auto address = tail("/brevicore/inference/collateral/unbonding/")) {
        Json list = Json::array();
        if (auto it = state.accounts.find(*address); it != state.accounts.end()) {
            for (const Unbonding& entry : it->second.unbonding) {
                list.push_back({{"participant", *address},
                                {"amount", coin(entry.amount)},
                                {"completion_epoch", std::to_string(entry.completionEpoch)}});
            }
        }
        return answerJson({{"unbondings", list}});
    }
    if (auto valoper = tail("/cosmos/staking/v1beta1/validators/")) {
        try {
            // Thrown only to reach the handler just below, so a valid bech32 text with another
            // prefix gets the same 400 as text that does not decode.
            if (Bech32::decode(*valoper).hrp != "lirmavaloper") throw LirmaException("prefix");
        } catch (const LirmaException&) {
            return answerError(400, "decoding bech32 failed: invalid validator address", 3);
        }
        auto it = state.validators.find(*valoper);
        if (it == state.validators.end()) {
            return answerJson(notFound("validator " + *valoper + " not found"), 404);
        }
        return answerJson(
            {{"validator",
              {{"operator_address", *valoper},
               {"consensus_pubkey", {{"@type", "/cosmos.crypto.ed25519.PubKey"}, {"key", ""}}},
               {"jailed", it->second},
               {"status", it->second ? "BOND_STATUS_UNBONDING" : "BOND_STATUS_BONDED"},
               {"tokens", "1000000"},
               {"delegator_shares", "1000000.000000000000000000"},
               {"description", {{"moniker", "validator"}}}}}});
    }
    if (path == "/cosmos/gov/v1/proposals") {
        const auto params = queryParameters(query);
        // The filter is the status number. Text that does not start with a number becomes 0 in
        // atoi, which here means no filter.
        const int status =
            params.count("proposal_status") ? std::atoi(params.at("proposal_status").c_str()) : 0;
        std::size_t limit = 100;
        // std::stoul throws when the limit is not a number; handle() turns that into a 400.
        if (params.count("pagination.limit")) limit = std::stoul(params.at("pagination.limit"));
        const bool reverse =
            params.count("pagination.reverse") && params.at("pagination.reverse") == "true";
        std::vector<const Proposal*> matching;
        for (const auto& [id, proposal] : state.proposals) {
            if (status == 0 || proposal.status == status) matching.push_back(&proposal);
        }
        // Reversed before the limit is applied, so a limit of 1 with reverse gives the last
        // proposal and not the first. The total below counts all matches, not just those listed.
        if (reverse) std::reverse(matching.begin(), matching.end());
        Json list = Json::array();
        for (std::size_t i = 0; i < matching.size() && i < limit; ++i) {
            list.push_back(proposalJson(*matching[i]));
        }
        return answerJson(
            {{"proposals", list},
             {"pagination", {{"next_key", nullptr}, {"total", std::to_string(matching.size())}}}});
    }
    if (auto id = tail("/cosmos/gov/v1/proposals/")) {
        // Compared as text, so an id that is not a number ends as a 404 instead of an exception,
        // and "007" does not find proposal 7.
        for (const auto& [number, proposal] : state.proposals) {
            if (std::to_string(number) == *id) {
                return answerJson({{"proposal", proposalJson(proposal)}});
            }
        }
        return answerJson(notFound("proposal " + *id + " doesn't exist"), 404);
    }
    return answerError(404, "Not Found", 5);
}

Json Chain::proposalJson(const Proposal& proposal) const {
    return {{"id", std::to_string(proposal.id)},
            {"messages", Json::array({{{"@type", proposal.messageType}}})},
            {"status", proposalStatusName(proposal.status)},
            {"final_tally_result",
             {{"yes_count", proposal.tally.yes},
              {"abstain_count", proposal.tally.abstain},
              {"no_count", proposal.tally.no},
              {"no_with_veto_count", proposal.tally.noWithVeto}}},
            {"submit_time", "2026-11-30T00:00:00Z"},
            {"deposit_end_time", "2026-12-02T00:00:00Z"},
            {"total_deposit", Json::array({coin(10'000'000)})},
            {"voting_start_time", proposal.votingStartTime},
            {"voting_end_time", proposal.votingEndTime},
            {"metadata", ""},
            {"title", proposal.title},
            {"summary", proposal.summary},
            {"proposer", proposal.proposer},
            {"expedited", false},
            {"failed_reason", ""}};
}

// Builds the tx_response object for lookups and searches. The "@type" is added to this nested copy
// only; the plain "tx" beside it in those answers is the stored JSON as it is.
Json Chain::txResponseJson(const IncludedTx& tx, bool withTx) const {
    Json shown = Json::object();
    if (withTx) {
        shown["@type"] = "/cosmos.tx.v1beta1.Tx";
        for (const auto& [key, value] : tx.tx.items()) shown[key] = value;
    }
    Json response = {{"height", std::to_string(tx.height)},
                     {"txhash", tx.hash},
                     {"codespace", tx.codespace},
                     {"code", tx.code},
                     {"data", ""},
                     {"raw_log", tx.rawLog},
                     {"logs", Json::array()},
                     {"info", ""},
                     {"gas_wanted", "10000000000000"},
                     {"gas_used", "90000"}};
    // Moved in: the transaction and its events are the bulk of a search answer.
    response["tx"] = withTx ? std::move(shown) : Json(nullptr);
    response["timestamp"] = tx.timestamp;
    response["events"] = tx.events;
    return response;
}

ChainAnswer Chain::search(const View& view, const std::string& query) const {
    const auto params = queryParameters(query);
    if (!params.count("query") || params.at("query").empty()) {
        return answerError(400, "query cannot be empty", 3);
    }
    const std::vector<std::string> terms = queryTerms(params.at("query"));
    std::size_t limit = 100;
    if (params.count("pagination.limit")) limit = std::stoul(params.at("pagination.limit"));
    // The node's two ways to page a search: an offset, or a 1-based page of `limit` entries.
    std::size_t offset = 0;
    if (params.count("pagination.offset")) offset = std::stoul(params.at("pagination.offset"));
    // A page above 0 overrides an offset: page 3 with a limit of 20 starts at (3 - 1) * 20 = 40.
    // Page 0 counts as not given.
    if (params.count("page") && std::stoul(params.at("page")) > 0) {
        offset = (std::stoul(params.at("page")) - 1) * limit;
    }

    // Each term reads "type.key=value"; a transaction matches when one of its events has that
    // attribute, for every term. Compared in place: a search runs over every transaction.
    struct Term {
        std::string type, key, value;
    };
    std::vector<Term> wanted;
    bool malformed = false;  // a term no event can match
    for (const std::string& t : terms) {
        // The equals sign is looked for only after the dot, and the first one ends the key.
        // "tx.signature=ab==" becomes type "tx", key "signature" and value "ab==", so base64
        // padding stays in the value.
        const std::size_t dot = t.find('.');
        const std::size_t equals = dot == std::string::npos ? dot : t.find('=', dot);
        if (equals == std::string::npos) {
            // The term cannot just be skipped: all_of() is true for an empty list, so a query made
            // only of malformed terms would match every transaction.
            malformed = true;
            continue;
        }
        wanted.push_back(
            {t.substr(0, dot), t.substr(dot + 1, equals - dot - 1), t.substr(equals + 1)});
    }
    // The type, key and value must meet in one event, but different terms may be met by different
    // events of the same transaction.
    const auto has = [](const IncludedTx& tx, const Term& term) {
        for (const Json& e : tx.events) {
            if (e["type"].get_ref<const std::string&>() != term.type) continue;
            for (const Json& a : e["attributes"]) {
                if (a["key"].get_ref<const std::string&>() == term.key &&
                    a["value"].get_ref<const std::string&>() == term.value) {
                    return true;
                }
            }
        }
        return false;
    };
    std::vector<const IncludedTx*> found;
    for (std::size_t index = 0; index < view.txCount; ++index) {
        const IncludedTx& tx = txs_[index];
        const bool all = std::all_of(wanted.begin(), wanted.end(),
                                     [&](const Term& term) { return has(tx, term); });
        if (all && !malformed) found.push_back(&tx);
    }
    // Done before the paging below, so page 1 of a descending search holds the newest entries. The
    // base order is the order of inclusion.
    if (params.count("order_by") && params.at("order_by") == "ORDER_BY_DESC") {
        std::reverse(found.begin(), found.end());
    }
    Json txs = Json::array();
    Json responses = Json::array();
    // i starts at offset, so i - offset cannot go below zero, and the form avoids the overflow
    // that offset + limit could have with huge values. An offset past the end gives an empty page
    // with the full total.
    for (std::size_t i = offset; i < found.size() && i - offset < limit; ++i) {
        txs.push_back(found[i]->tx);
        responses.push_back(txResponseJson(*found[i], true));
    }
    // Moved, not listed: an initializer list would copy every transaction once more.
    Json body = Json::object();
    body["txs"] = std::move(txs);
    body["tx_responses"] = std::move(responses);
    body["pagination"] = nullptr;
    body["total"] = std::to_string(found.size());
    return answerJson(std::move(body));
}

ChainAnswer Chain::broadcast(const std::string& requestBody) {
    Bytes raw;
    try {
        // The nesting is bounded on the raw text, before the parser builds anything from it. The
        // LirmaException ends in the handler below like any other unreadable body.
        if (!jsonNestingWithin(requestBody, 16)) throw LirmaException("nested too deeply");
        const Json body = Json::parse(requestBody);
        raw = fromBase64(body.at("tx_bytes").get<std::string>());
    } catch (const std::exception&) {
        return answerError(400, "invalid tx_bytes", 3);
    }
    // The hash is taken from the bytes exactly as received, so the same transaction encoded
    // differently has another hash and misses the cache below.
    const std::string hash = upperHex(sha256(raw));
    // Refusals and acceptance share this shape and an HTTP status of 200; the code tells them
    // apart. The height is "0" since nothing is in a block at this point.
    auto answer = [&](std::int64_t code, const std::string& codespace, const std::string& log) {
        return answerJson({{"tx_response",
                            {{"height", "0"},
                             {"txhash", hash},
                             {"codespace", codespace},
                             {"code", code},
                             {"data", ""},
                             {"raw_log", log},
                             {"logs", Json::array()},
                             {"info", ""},
                             {"gas_wanted", "0"},
                             {"gas_used", "0"},
                             {"tx", nullptr},
                             {"timestamp", ""},
                             {"events", Json::array()}}}});
    };
    // The node's mempool cache answers before the application sees the bytes.
    if (seen_.count(hash)) return answer(19, "sdk", "");

    // Includes the effects of what already waits in the mempool. With the account at sequence 5
    // and one transaction waiting, a client may send the next one with sequence 6 before any block
    // is made.
    const Ledger check = checkState();
    IncludedTx tx;
    tx.hash = hash;
    std::uint64_t sequence = 0;
    std::vector<ChainMessage> messages;
    try {
        // Decoding.
        const Fields txRaw(raw);
        const Bytes bodyBytes = txRaw.bytes(1);
        const Bytes authInfoBytes = txRaw.bytes(2);
        // These pointers lead into txRaw, which lives until the end of the try block; the
        // signature bytes are read from them below.
        const std::vector<const ProtoField*> signatures = txRaw.every(3);
        const Fields body(bodyBytes);
        for (const ProtoField* any : body.every(1)) messages.push_back(decodeMessage(any->bytes));
        if (messages.empty()) fail(18, "sdk", "must contain at least one message: invalid request");
        const Fields authInfo(authInfoBytes);
        const std::vector<const ProtoField*> signerInfos = authInfo.every(1);
        const Fields fee(authInfo.bytes(2));

        // One signer for the whole transaction.
        std::vector<std::string> signers;
        // Several messages of one account count as one signer, so they need a single signature.
        // The order is that of first appearance.
        for (const ChainMessage& m : messages) {
            if (std::find(signers.begin(), signers.end(), m.signer) == signers.end()) {
                signers.push_back(m.signer);
            }
        }
        if (signatures.size() != signers.size()) {
            fail(4, "sdk",
                 "wrong number of signers; expected " + std::to_string(signers.size()) + ", got " +
                     std::to_string(signatures.size()) + ": unauthorized");
        }
        // The memo check of the ante chain, before any account is looked at; the limit is the
        // chain's default, counted in bytes.
        if (const std::string memo = body.string(2); memo.size() > kMaxMemoBytes) {
            fail(12, "sdk",
                 "maximum number of characters is " + std::to_string(kMaxMemoBytes) +
                     " but received " + std::to_string(memo.size()) +
                     " characters: memo too large");
        }
        if (signerInfos.size() != signers.size()) {
            fail(4, "sdk",
                 "invalid number of signer;  expected: " + std::to_string(signers.size()) +
                     ", got " + std::to_string(signerInfos.size()) + ": unauthorized");
        }
        // front() relies on the checks above: there is at least one message, so signers is not
        // empty, and signatures and signerInfos have the same count as signers.
        const std::string& signer = signers.front();
        const Fields signerInfo(signerInfos.front()->bytes);
        const Fields pubKeyAny(signerInfo.bytes(1));
        if (pubKeyAny.string(1) != kPubKeyType) {
            fail(8, "sdk",
                 "unsupported public key type " + pubKeyAny.string(1) + ": invalid pubkey");
        }
        const Bytes publicKey = Fields(pubKeyAny.bytes(2)).bytes(1);
        const Fields modeInfo(signerInfo.bytes(2));
        // The mode sits two levels down, in the "single" message inside the mode info. 1 is
        // SIGN_MODE_DIRECT, the mode that signs the bytes built by signDoc().
        if (Fields(modeInfo.bytes(1)).varint(1) != 1) {
            fail(18, "sdk", "unsupported sign mode: invalid request");
        }
        sequence = signerInfo.varint(3);

        // The ante checks, in the chain's order, on the check state.
        auto found = check.accounts.find(signer);
        if (found == check.accounts.end()) {
            fail(9, "sdk", "account " + signer + " does not exist: unknown address");
        }
        const Account& account = found->second;
        std::string keyAddress;
        try {
            keyAddress = AddressService::fromPublicKey(publicKey);
        } catch (const std::exception&) {
            fail(8, "sdk", "invalid public key: invalid pubkey");
        }
        // The key comes with the transaction, so a valid signature alone proves nothing about the
        // account. This ties the key to the address that the messages name.
        if (keyAddress != signer) {
            fail(8, "sdk",
                 "pubKey does not match signer address " + signer +
                     " with signer index: 0: invalid pubkey");
        }
        // Compared before the signature, so a client with a stale sequence learns the expected
        // number from the log instead of getting a signature failure.
        if (sequence != account.sequence) {
            fail(32, "sdk",
                 "account sequence mismatch, expected " + std::to_string(account.sequence) +
                     ", got " + std::to_string(sequence) + ": incorrect account sequence");
        }
        // The account number is not in the transaction, so the ledger's own is used. A client that
        // signed with another number fails the verification, which is why the log below names the
        // numbers and the chain id.
        const Bytes digest = sha256(signDoc(bodyBytes, authInfoBytes, account.accountNumber));
        if (!verify(publicKey, signatures.front()->bytes, digest)) {
            fail(4, "sdk",
                 "signature verification failed; please verify account number (" +
                     std::to_string(account.accountNumber) + "), sequence (" +
                     std::to_string(account.sequence) + ") and chain-id (" + kChainId +
                     "): unauthorized");
        }

        tx.signer = signer;
        Json messageJson = Json::array();
        for (const ChainMessage& m : messages) {
            messageJson.push_back(m.json);
            tx.messageTypes.push_back(m.typeUrl);
        }
        tx.tx = {
            {"body",
             {{"messages", messageJson},
              {"memo", body.string(2)},
              {"timeout_height", std::to_string(body.varint(3))},
              {"extension_options", Json::array()},
              {"non_critical_extension_options", Json::array()}}},
            {"auth_info",
             {{"signer_infos",
               Json::array({{{"public_key", {{"@type", kPubKeyType}, {"key", toBase64(publicKey)}}},
                             {"mode_info", {{"single", {{"mode", "SIGN_MODE_DIRECT"}}}}},
                             {"sequence", std::to_string(sequence)}}})},
              {"fee",
               {{"amount", Json::array()},
                {"gas_limit", std::to_string(fee.varint(2))},
                {"payer", ""},
                {"granter", ""}}}}},
            {"signatures", Json::array({toBase64(signatures.front()->bytes)})}};
    } catch (const ChainError& refusal) {
        return answer(refusal.code, refusal.codespace, refusal.log);
    }

    // The last value is heldBlocks: a new transaction is free to enter the next block.
    Pending pending{std::move(tx), std::move(messages), sequence, 0};
    try {
        // The result of the trial is thrown away; only a refusal matters here. checkState()
        // replays the queued transaction for later broadcasts.
        Ledger trial = check;
        applyCheck(pending, trial);
    } catch (const ChainError& refusal) {
        return answer(refusal.code, refusal.codespace, refusal.log);
    }

    // Accepted: the sequence is used whatever the messages do once the block runs them.
    const std::string signer = pending.tx.signer;
    // Set on acceptance, so these events stay even if the messages fail in the block; deliver()
    // appends the messages' events after them. A client can find its transaction by the query
    // tx.acc_seq='<signer>/<sequence>'.
    pending.tx.events = Json::array(
        {event("tx", Json::array({attribute("fee", ""), attribute("fee_payer", signer)})),
         event("tx", Json::array({attribute("acc_seq", signer + "/" + std::to_string(sequence))})),
         event("tx", Json::array({attribute("signature",
                                            pending.tx.tx["signatures"][0].get<std::string>())}))});
    pending_.push_back(std::move(pending));
    // seen_ answers the lookup and seenOrder_ remembers the age. The two must hold the same
    // hashes: forget() and the trimming below depend on it.
    seen_.insert(hash);
    seenOrder_.push_back(hash);
    // A node's cache holds this many transactions, forgetting the oldest.
    constexpr std::size_t kSeenKept = 10'000;
    while (seenOrder_.size() > kSeenKept) {
        seen_.erase(seenOrder_.front());
        seenOrder_.pop_front();
    }
    // The block is made before the answer goes out, but the answer still reports only the
    // acceptance. A message that failed in that block shows its code when the transaction is
    // looked up by hash.
    if (instantBlocks) produceBlock();
    return answer(0, "", "");
}

// Applies one waiting transaction to a check ledger, or throws the refusal. broadcast(),
// checkState() and recheckMempool() share it, so a transaction meets the same rules on arrival and
// after each block.
void Chain::applyCheck(const Pending& pending, Ledger& ledger) const {
    auto found = ledger.accounts.find(pending.tx.signer);
    if (found == ledger.accounts.end()) {
        fail(9, "sdk", "account " + pending.tx.signer + " does not exist: unknown address");
    }
    Account& account = found->second;
    if (pending.sequence != account.sequence) {
        fail(32, "sdk",
             "account sequence mismatch, expected " + std::to_string(account.sequence) + ", got " +
                 std::to_string(pending.sequence) + ": incorrect account sequence");
    }
    // Raised before the trial copy is made, so both ledgers carry it. If the messages succeed, the
    // copy replaces the ledger and the new sequence must be in it; if they fail, the ledger keeps
    // the sequence without their effects.
    ++account.sequence;
    // The check runs the ante chain (signature, sequence, fees: the wallet pays none) and the
    // messages' own validation, which refuses malformed addresses and coins (found here by a
    // trial run that stops at the first failing message); it never runs the messages. What
    // only running them finds (funds the sender does not have, an inactive proposal, a validator
    // that is not jailed) is found when the block runs them, and the transaction is then
    // included with that code. The messages' effects count for the next check only when they
    // would succeed.
    Ledger trial = ledger;
    try {
        execute(pending.messages, trial);
        ledger = std::move(trial);
    } catch (const ChainError& refusal) {
        // The codespace matters: an invalid vote option also has code 7, but in "gov", so it
        // passes the check and fails in the block. Missing funds, code 5 in "sdk", passes the same
        // way.
        if (refusal.codespace == "sdk" && isValidationRefusal(refusal.code)) throw;
    }
}

// Rebuilt from state_ for each broadcast, replaying the queue in order. The order counts, since
// each transaction of a signer expects the sequence the one before it left.
Chain::Ledger Chain::checkState() const {
    Ledger check = state_;
    for (const Pending& pending : pending_) {
        try {
            applyCheck(pending, check);
        } catch (const ChainError&) {
            // Changed by hand under the mempool (a test's setup); the recheck after the next
            // block drops it.
        }
    }
    return check;
}

std::vector<std::string> Chain::pendingHashes() const {
    std::vector<std::string> hashes;
    for (const Pending& pending : pending_) hashes.push_back(pending.tx.hash);
    return hashes;
}

// The pointer leads into pending_ and is good only until the mempool changes. A transaction that
// is already in a block is not found here.
Chain::Pending* Chain::findPending(const std::string& hash) {
    std::string wanted = hash;
    for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (Pending& pending : pending_) {
        if (pending.tx.hash == wanted) return &pending;
    }
    return nullptr;
}

// The count is of blocks to miss: with 2, the next two blocks pass it by and the third takes it.
// Zero or less releases a held transaction. Returns false when the hash is not waiting.
bool Chain::holdTransaction(const std::string& hash, int blocks) {
    Pending* pending = findPending(hash);
    if (!pending) return false;
    pending->heldBlocks = std::max(0, blocks);
    return true;
}

bool Chain::evictTransaction(const std::string& hash) {
    Pending* pending = findPending(hash);
    if (!pending) return false;
    // Copied because the erase below destroys the element that the pointer leads to.
    const std::string found = pending->tx.hash;
    pending_.erase(pending_.begin() + (pending - pending_.data()));
    // Without this, sending the same bytes again would be answered with code 19 as already known.
    // Later transactions of the same signer stay in the queue.
    forget(found);
    return true;
}

void Chain::forget(const std::string& hash) {
    // The early return also guards the line below: a hash found in seen_ is in seenOrder_ too, so
    // std::find has a hit, and erase must not be given end().
    if (seen_.erase(hash) == 0) return;
    seenOrder_.erase(std::find(seenOrder_.begin(), seenOrder_.end(), hash));
}

// Afterwards the bytes of a transaction that is already in a block pass the cache and meet the
// real checks, where the used sequence gives code 32 instead of 19.
void Chain::forgetSeenTransactions() {
    seen_.clear();
    seenOrder_.clear();
    // What waits in the mempool stays known to it.
    for (const Pending& pending : pending_) {
        seen_.insert(pending.tx.hash);
        seenOrder_.push_back(pending.tx.hash);
    }
}

void Chain::setNodeLag(std::size_t nodeIndex, std::int64_t blocks) {
    // Zero or less brings the node back to the tip, whether it was lagging or frozen, since both
    // live in the same entry.
    if (blocks <= 0) {
        lags_.erase(nodeIndex);
        return;
    }
    lags_[nodeIndex] = NodeLag{blocks, std::nullopt};
}

// Keeps a copy of the chain as it is now, so later blocks do not touch it. It replaces any lag: a
// node that was some blocks behind is frozen at the current height, not at the one it showed.
void Chain::freezeNode(std::size_t nodeIndex) {
    lags_[nodeIndex] =
        NodeLag{0, KeptState{height_, txs_.size(), std::make_shared<const Ledger>(state_)}};
}

// The view holds a raw pointer to a ledger that state_, kept_ or lags_ owns, so use it at once and
// do not keep it across a block or a change of the lag.
Chain::View Chain::view(std::size_t nodeIndex) const {
    auto lag = lags_.find(nodeIndex);
    if (lag == lags_.end()) return {&state_, height_, txs_.size()};
    if (const auto& frozen = lag->second.frozen) {
        return {frozen->ledger.get(), frozen->height, frozen->txCount};
    }
    // At height 100 with a lag of 3 the node shows 97.
    const std::int64_t wanted = height_ - lag->second.blocks;
    // The newest state kept at or below the height asked for; the oldest one when the chain
    // has not kept that far back (the height shown is still the one asked for).
    if (kept_.empty()) return {&state_, wanted, txs_.size()};
    const KeptState* chosen = &kept_.front();
    // Snapshots are added in rising height, so the last one that fits is the newest. The loop
    // starts from the oldest as the fallback.
    for (const KeptState& kept : kept_) {
        if (kept.height <= wanted) chosen = &kept;
    }
    return {chosen->ledger.get(), wanted, chosen->txCount};
}

void Chain::openBlock() {
    // Stored under the old height before it is raised: the snapshot is the state after that block,
    // along with the number of transactions up to it. Going from 100 to 101, it is kept as 100,
    // and what include() adds next gets 101. The ledger is copied, so later changes do not reach
    // it.
    kept_.push_back({height_, txs_.size(), std::make_shared<const Ledger>(state_)});
    while (kept_.size() > kKeptStates) kept_.pop_front();
    ++height_;
}

// Makes a block even when nothing waits, so the height always rises. The result tells whether a
// transaction went in, not whether it succeeded.
bool Chain::produceBlock() {
    openBlock();
    return deliverMempool();
}

// Expects that openBlock() has been called. payVestingReward() and transfer() put their own
// transaction in between the two, which is why they are separate functions.
bool Chain::deliverMempool() {
    std::vector<Pending> waiting;
    std::set<std::string> heldSigners;
    bool included = false;
    for (Pending& pending : pending_) {
        // A held transaction waits, and so does every later one of its signer: a mempool gives
        // a signer's transactions to a block in sequence order.
        if (pending.heldBlocks > 0 || heldSigners.count(pending.tx.signer)) {
            // Each transaction counts down its own hold. One that waits only because of an earlier
            // one of its signer has nothing to count and becomes free together with it.
            if (pending.heldBlocks > 0) --pending.heldBlocks;
            heldSigners.insert(pending.tx.signer);
            waiting.push_back(std::move(pending));
            continue;
        }
        deliver(std::move(pending));
        included = true;
    }
    // Put back before recheckMempool(), which reads pending_. The elements left in the old list
    // have been moved from.
    pending_ = std::move(waiting);
    endVotingPeriods();
    // Runs after the voting periods are closed, so that the waiting transactions are checked
    // against the final state of this block.
    recheckMempool();
    // Called last, when the state, the mempool and the list of transactions are those of the
    // finished block.
    if (afterBlock) afterBlock(height_);
    return included;
}

// Includes the transaction in the open block whatever happens to it; only the code and the events
// differ. On success its hash stays in the cache, so the same bytes are answered with 19 from then
// on.
void Chain::deliver(Pending pending) {
    IncludedTx& tx = pending.tx;
    auto found = state_.accounts.find(tx.signer);
    if (found == state_.accounts.end() || found->second.sequence != pending.sequence) {
        // Checked again as delivered: nothing of it runs, not even its sequence.
        const std::uint64_t expected = found == state_.accounts.end() ? 0 : found->second.sequence;
        tx.code = 32;
        tx.codespace = "sdk";
        tx.rawLog = "account sequence mismatch, expected " + std::to_string(expected) + ", got " +
                    std::to_string(pending.sequence) + ": incorrect account sequence";
        forget(tx.hash);
        include(std::move(tx));
        return;
    }
    // Raised in state_ itself before the copy is taken, so a transaction whose messages fail still
    // uses up its sequence. The iterator must not be used after state_ is replaced below.
    ++found->second.sequence;
    // The messages run on a copy of the state, kept only when every one of them succeeds.
    Ledger next = state_;
    try {
        const Json messageEvents = execute(pending.messages, next);
        state_ = std::move(next);
        // Appended to the fee, sequence and signature events that broadcast() set. A failed
        // transaction keeps only those three.
        for (const Json& e : messageEvents) tx.events.push_back(e);
    } catch (const ChainError& failure) {
        tx.code = failure.code;
        tx.codespace = failure.codespace;
        tx.rawLog =
            "failed to execute message; message index: " + std::to_string(failure.messageIndex) +
            ": " + failure.log;
        // A node keeps no failed transaction in its cache: the same bytes meet the checks again.
        forget(tx.hash);
    }
    include(std::move(tx));
}

// The governance module's end blocker. A proposal keeps the tally it was given (the votes cast
// are recorded on it, not weighed); it passes when yes outweighs no and no-with-veto together.
// The network also asks a quorum and a veto share, which a local chain has no stake to measure.
void Chain::endVotingPeriods() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto& [id, proposal] : state_.proposals) {
        // Only proposals in their voting period, status 2, can change, so a decided one stays as
        // it is.
        if (proposal.status != 2) continue;
        const QDateTime end = QDateTime::fromString(QString::fromStdString(proposal.votingEndTime),
                                                    Qt::ISODateWithMs);
        // A proposal whose end time cannot be parsed stays open for good.
        if (!end.isValid() || end > now) continue;
        const auto count = [](const std::string& votes) { return parseDigits(votes).value_or(0); };
        const Tally& t = proposal.tally;
        // 3 is passed and 4 rejected. Yes 60 against no 30 and veto 20 passes, as 60 > 50; an even
        // 50 against 50 is rejected. Abstentions do not count, and a tally that is not a number
        // counts as 0.
        proposal.status = count(t.yes) > count(t.no) + count(t.noWithVeto) ? 3 : 4;
    }
}

// Replays what still waits on a fresh copy of the state and drops what no longer fits. If a
// transaction falls out over its sequence, later ones of that signer that built on it fall out
// too.
void Chain::recheckMempool() {
    Ledger check = state_;
    std::vector<Pending> kept;
    for (Pending& pending : pending_) {
        try {
            applyCheck(pending, check);
            kept.push_back(std::move(pending));
        } catch (const ChainError&) {
            // The hash is still there, since applyCheck() threw before the move. Forgetting it
            // lets the client send the same bytes again.
            forget(pending.tx.hash);
        }
    }
    pending_ = std::move(kept);
}

// The messages share one ledger, so each sees the effects of those before it. A failure leaves
// that ledger half changed, which is why callers pass a copy and keep it only on success.
Json Chain::execute(const std::vector<ChainMessage>& messages, Ledger& ledger) const {
    Json messageEvents = Json::array();
    for (std::size_t index = 0; index < messages.size(); ++index) {
        try {
            executeMessage(messages[index], index, ledger, messageEvents);
        } catch (ChainError& failure) {
            // Caught by non-const reference, so the index is written into the exception in flight
            // and the bare throw passes on that same object.
            failure.messageIndex = index;
            throw;
        }
    }
    return messageEvents;
}

void Chain::executeMessage(const ChainMessage& m, std::size_t index, Ledger& ledger,
                           Json& messageEvents) const {
    auto& accounts = ledger.accounts;
    auto& proposals = ledger.proposals;
    auto& validators = ledger.validators;
    auto& grants = ledger.grants;
    const Json& j = m.json;
    std::string module = "inference";
    // Takes one coin from an account and returns the amount. The form is checked before the funds,
    // so a malformed coin gives the validation code that applyCheck() refuses on, while missing
    // funds give one that is left to the block.
    auto debit = [&](const std::string& from, const Json& c) -> Amount {
        const auto amount = parseDigits(c.value("amount", ""));
        if (!amount || c.value("denom", "") != kDenom) {
            fail(kInvalidCoinsCode, "sdk",
                 c.value("amount", "") + c.value("denom", "") + ": invalid coins");
        }
        Account& payer = accounts.at(from);
        if (payer.balance < *amount) {
            fail(5, "sdk",
                 "spendable balance " + payer.balance.str() + kDenom + " is smaller than " +
                     amount->str() + kDenom + ": insufficient funds");
        }
        payer.balance -= *amount;
        return *amount;
    };
    if (m.typeUrl == "/cosmos.bank.v1beta1.MsgSend") {
        module = "bank";
        const std::string to = j["to_address"];
        requireAddress("to", to);
        for (const Json& c : j["amount"]) {
            const Amount amount = debit(m.signer, c);
            // The first payment to an address creates its account, with the next free number of
            // this ledger. Since the ledger may be a trial copy, the number is used up only if
            // that copy is kept.
            if (!accounts.count(to)) {
                Account created;
                created.accountNumber = ledger.nextAccountNumber++;
                accounts[to] = created;
            }
            // Looked up again after the debit, so a payment to oneself takes and gives on the same
            // balance and leaves it unchanged.
            accounts.at(to).balance += amount;
            const std::string shown = amount.str() + kDenom;
            messageEvents.push_back(event("coin_spent", Json::array({attribute("spender", m.signer),
                                                                     attribute("amount", shown)})));
            messageEvents.push_back(
                event("coin_received",
                      Json::array({attribute("receiver", to), attribute("amount", shown)})));
            messageEvents.push_back(event(
                "transfer", Json::array({attribute("recipient", to), attribute("sender", m.signer),
                                         attribute("amount", shown)})));
        }
    } else if (m.typeUrl == "/cosmos.gov.v1.MsgVote") {
        module = "governance";
        const std::uint64_t id = std::stoull(j["proposal_id"].get<std::string>());
        auto p = proposals.find(id);
        if (p == proposals.end()) {
            fail(2, "gov", std::to_string(id) + ": unknown proposal");
        }
        if (p->second.status != 2) fail(3, "gov", std::to_string(id) + ": inactive proposal");
        int option = 0;
        for (int o = 1; o <= 4; ++o) {
            // Finds the number for the name that decodeMessage() wrote. UNSPECIFIED matches none
            // of the four, so option stays 0 and is refused.
            if (j["option"] == voteOptionName(static_cast<std::uint64_t>(o))) option = o;
        }
        if (option == 0) fail(7, "gov", "invalid vote option");
        // Keyed by voter, so a second vote replaces the first.
        p->second.votes[m.signer] = option;
    } else if (m.typeUrl == "/cosmos.slashing.v1beta1.MsgUnjail") {
        module = "slashing";
        const std::string valoper = j["validator_addr"];
        auto v = validators.find(valoper);
        if (v == validators.end()) {
            fail(2, "slashing", "address is not associated with any known validator");
        }
        // The stored value is the jailed flag.
        if (!v->second) fail(5, "slashing", "validator not jailed; cannot be unjailed");
        v->second = false;
    } else if (m.typeUrl == "/cosmos.authz.v1beta1.MsgGrant") {
        module = "authz";
        const std::string grantee = j["grantee"];
        requireAddress("grantee", grantee);
        if (grantee == m.signer) fail(12, "authz", "grantee and granter should be different");
        const std::string msgType = j["grant"]["authorization"].value("msg", "");
        const std::string expiration = j["grant"]["expiration"];
        const QDateTime expires =
            QDateTime::fromString(QString::fromStdString(expiration), Qt::ISODateWithMs);
        // Judged by the clock each time the message runs, so a grant that passed the check can
        // still fail if it expires before its block.
        if (!expires.isValid() || expires <= QDateTime::currentDateTimeUtc()) {
            fail(16, "authz", "expiration must be after the current block time");
        }
        // A grant is identified by granter, grantee and message type. Granting again only moves
        // the expiration, which keeps the list free of duplicates.
        auto same = std::find_if(grants.begin(), grants.end(), [&](const Grant& g) {
            return g.granter == m.signer && g.grantee == grantee && g.msgTypeUrl == msgType;
        });
        if (same != grants.end()) {
            same->expiration = expiration;
        } else {
            grants.push_back({m.signer, grantee, msgType, expiration});
        }
    } else if (m.typeUrl == "/inference.collateral.MsgDepositCollateral") {
        module = "collateral";
        const Amount amount = debit(m.signer, j["amount"]);
        Account& holder = accounts.at(m.signer);
        holder.collateral = holder.collateral.value_or(0) + amount;
    } else if (m.typeUrl == "/inference.collateral.MsgWithdrawCollateral") {
        module = "collateral";
        const auto amount = parseDigits(j["amount"].value("amount", ""));
        if (!amount || j["amount"].value("denom", "") != kDenom) {
            fail(kInvalidCoinsCode, "sdk", "invalid coins");
        }
        Account& holder = accounts.at(m.signer);
        if (holder.collateral.value_or(0) < *amount) {
            fail(4, "collateral",
                 "insufficient collateral: " + holder.collateral.value_or(0).str() + kDenom +
                     " is smaller than " + amount->str() + kDenom);
        }
        *holder.collateral -= *amount;
        // Withdrawing everything removes the collateral instead of leaving a zero, and the
        // collateral query then answers 404.
        if (*holder.collateral == 0) holder.collateral.reset();
        // The amount moves to an unbonding entry, not to the balance. At epoch 12 with
        // unbondingEpochs at 2, the entry names epoch 14 as its completion.
        holder.unbonding.push_back({*amount, epoch + unbondingEpochs});
    }
    // Each message that succeeds ends with this event, whatever its type, so a search by
    // message.sender or message.action finds it.
    messageEvents.push_back(event(
        "message",
        Json::array({attribute("action", m.typeUrl), attribute("sender", m.signer),
                     attribute("module", module), attribute("msg_index", std::to_string(index))})));
}

// ----- the state file -----------------------------------------------------------------------

namespace {

// Amounts are stored as digit strings. A wrong one throws LirmaException, which passes the JSON
// handler in fromJson() and reaches the caller with the field's name.
Amount amountField(const Json& object, const char* key) {
    const auto amount = parseDigits(object.at(key).get<std::string>());
    if (!amount) throw LirmaException(std::string("\"") + key + "\" is not an amount");
    return *amount;
}

// A missing key and a null both mean "none", while "0" is an amount of zero. optionalText() writes
// the same distinction on saving.
std::optional<Amount> optionalAmount(const Json& object, const char* key) {
    if (!object.contains(key) || object.at(key).is_null()) return std::nullopt;
    return amountField(object, key);
}

Json optionalText(const std::optional<Amount>& amount) {
    return amount ? Json(amount->str()) : Json(nullptr);
}

}  // namespace

// Saves the finished blocks' state only: the mempool, the snapshots, the node lags and the skews
// are not in it. Keys written here must match those fromJson() reads with at(), which throws when
// one is missing.
Json Chain::toJson() const {
    Json accounts = Json::object();
    for (const auto& [address, account] : state_.accounts) {
        Json unbonding = Json::array();
        for (const Unbonding& entry : account.unbonding) {
            unbonding.push_back(
                {{"amount", entry.amount.str()}, {"completion_epoch", entry.completionEpoch}});
        }
        accounts[address] = {{"account_number", account.accountNumber},
                             {"sequence", account.sequence},
                             {"balance", account.balance.str()},
                             {"vesting", optionalText(account.vesting)},
                             {"collateral", optionalText(account.collateral)},
                             {"unbonding", unbonding}};
    }
    Json proposals = Json::array();
    for (const auto& [id, p] : state_.proposals) {
        proposals.push_back(
            {{"id", p.id},
             {"title", p.title},
             {"summary", p.summary},
             {"proposer", p.proposer},
             {"message_type", p.messageType},
             {"status", p.status},
             {"tally", {p.tally.yes, p.tally.abstain, p.tally.no, p.tally.noWithVeto}},
             {"voting_start_time", p.votingStartTime},
             {"voting_end_time", p.votingEndTime},
             {"votes", p.votes}});
    }
    // Stored as a list, because a grant has no key of its own.
    Json grants = Json::array();
    for (const Grant& g : state_.grants) {
        grants.push_back({{"granter", g.granter},
                          {"grantee", g.grantee},
                          {"msg", g.msgTypeUrl},
                          {"expiration", g.expiration}});
    }
    Json txs = Json::array();
    for (const IncludedTx& tx : txs_) {
        txs.push_back({{"hash", tx.hash},
                       {"height", tx.height},
                       {"code", tx.code},
                       {"codespace", tx.codespace},
                       {"raw_log", tx.rawLog},
                       {"signer", tx.signer},
                       {"message_types", tx.messageTypes},
                       {"tx", tx.tx},
                       {"events", tx.events},
                       {"timestamp", tx.timestamp}});
    }
    return {{"chain_id", kChainId},
            {"height", height_},
            {"epoch", epoch},
            {"unbonding_epochs", unbondingEpochs},
            {"next_account_number", state_.nextAccountNumber},
            {"participant_urls", participantUrls_},
            {"accounts", accounts},
            {"validators", state_.validators},
            {"proposals", proposals},
            {"grants", grants},
            {"transactions", txs}};
}

// Reads everything into local values and swaps them in at the end, so a file that is broken
// halfway leaves the running chain as it was.
void Chain::fromJson(const Json& state) {
    try {
        if (state.at("chain_id").get<std::string>() != kChainId) {
            throw LirmaException("it belongs to another chain");
        }
        Ledger next;
        for (const auto& [address, a] : state.at("accounts").items()) {
            Account account;
            account.accountNumber = a.at("account_number").get<std::uint64_t>();
            account.sequence = a.at("sequence").get<std::uint64_t>();
            account.balance = amountField(a, "balance");
            account.vesting = optionalAmount(a, "vesting");
            account.collateral = optionalAmount(a, "collateral");
            for (const Json& entry : a.at("unbonding")) {
                account.unbonding.push_back({amountField(entry, "amount"),
                                             entry.at("completion_epoch").get<std::int64_t>()});
            }
            next.accounts[address] = std::move(account);
        }
        for (const auto& [valoper, jailed] : state.at("validators").items()) {
            next.validators[valoper] = jailed.get<bool>();
        }
        for (const Json& p : state.at("proposals")) {
            Proposal proposal;
            proposal.id = p.at("id").get<std::uint64_t>();
            proposal.title = p.at("title").get<std::string>();
            proposal.summary = p.at("summary").get<std::string>();
            proposal.proposer = p.at("proposer").get<std::string>();
            proposal.messageType = p.at("message_type").get<std::string>();
            proposal.status = p.at("status").get<int>();
            const Json& tally = p.at("tally");
            // By position, in the order toJson() writes them: yes, abstain, no, no with veto.
            proposal.tally = {tally.at(0).get<std::string>(), tally.at(1).get<std::string>(),
                              tally.at(2).get<std::string>(), tally.at(3).get<std::string>()};
            proposal.votingStartTime = p.at("voting_start_time").get<std::string>();
            proposal.votingEndTime = p.at("voting_end_time").get<std::string>();
            proposal.votes = p.at("votes").get<std::map<std::string, int>>();
            next.proposals[proposal.id] = std::move(proposal);
        }
        for (const Json& g : state.at("grants")) {
            next.grants.push_back(
                {g.at("granter").get<std::string>(), g.at("grantee").get<std::string>(),
                 g.at("msg").get<std::string>(), g.at("expiration").get<std::string>()});
        }
        std::vector<IncludedTx> txs;
        for (const Json& t : state.at("transactions")) {
            IncludedTx tx;
            tx.hash = t.at("hash").get<std::string>();
            tx.height = t.at("height").get<std::int64_t>();
            tx.code = t.at("code").get<std::int64_t>();
            tx.codespace = t.at("codespace").get<std::string>();
            tx.rawLog = t.at("raw_log").get<std::string>();
            tx.signer = t.at("signer").get<std::string>();
            tx.messageTypes = t.at("message_types").get<std::vector<std::string>>();
            tx.tx = t.at("tx");
            tx.events = t.at("events");
            // Searches walk the events as a list, so another shape is refused on loading and not
            // found out later in a query.
            if (!tx.events.is_array()) throw LirmaException("events of " + tx.hash);
            tx.timestamp = t.at("timestamp").get<std::string>();
            txs.push_back(std::move(tx));
        }
        next.nextAccountNumber = state.at("next_account_number").get<std::uint64_t>();
        const auto height = state.at("height").get<std::int64_t>();
        const auto savedEpoch = state.at("epoch").get<std::int64_t>();
        const auto savedUnbonding = state.at("unbonding_epochs").get<std::int64_t>();
        auto urls = state.at("participant_urls").get<std::vector<std::string>>();

        // Everything read: only now does the chain change.
        state_ = std::move(next);
        txs_ = std::move(txs);
        // Cleared before forgetSeenTransactions(), which puts the hashes of waiting transactions
        // back into the cache. The snapshots go as well, since they show the replaced chain.
        pending_.clear();
        kept_.clear();
        forgetSeenTransactions();
        height_ = height;
        epoch = savedEpoch;
        unbondingEpochs = savedUnbonding;
        participantUrls_ = std::move(urls);
    } catch (const Json::exception& error) {
        // Gives callers one exception type for a missing key, a wrong type and the failures thrown
        // above.
        throw LirmaException(error.what());
    }
}

}  // namespace lirma::localnet
