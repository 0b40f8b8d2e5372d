/*
 * Writes a pending transaction record as JSON and reads it back, stopping at the first member that
 * does not fit. Text goes through fromJsonText to fromJson, which takes each member through a
 * checking helper, and every refusal raised here leaves through one throwing function.
 */
#include "data/models/pending_tx_model.h"

#include <charconv>

#include "core/errors.h"

namespace lirma {

namespace {

// Because this never returns, callers can use a value right after its check without an else
// branch.
[[noreturn]] void invalid(const std::string& what) {
    throw LirmaException("Invalid pending transaction record: " + what);
}

// The returned reference points into `json`, so it must be copied before that value goes away, as
// fromJson does.
const std::string& textMember(const Json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_string()) invalid(key);
    return it->get_ref<const std::string&>();
}

std::uint64_t counterMember(const Json& json, const char* key) {
    const std::string& text = textMember(json, key);
    std::uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports success even when it stops early: "12a" yields 12 with the pointer on
    // "a". Comparing the pointer with the end refuses such text; signs, blanks and values beyond
    // 64 bits fail too.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) invalid(key);
    return value;
}

}  // namespace

Json PendingTxModel::toJson() const {
    Json json = Json::object();
    json["hash"] = hash;
    json["address"] = address;
    json["accountNumber"] = std::to_string(accountNumber);
    json["sequence"] = std::to_string(sequence);
    json["kind"] = kind;
    json["amount"] = amountNlirma;
    json["counterparty"] = counterparty;
    json["memo"] = memo;
    json["createdAt"] = createdAtMs;
    return json;
}

std::string PendingTxModel::toJsonText() const { return toJson().dump(); }

PendingTxModel PendingTxModel::fromJson(const Json& json) {
    if (!json.is_object()) invalid("not an object");
    PendingTxModel record;
    record.hash = textMember(json, "hash");
    record.address = textMember(json, "address");
    record.accountNumber = counterMember(json, "accountNumber");
    record.sequence = counterMember(json, "sequence");
    record.kind = textMember(json, "kind");
    record.amountNlirma = textMember(json, "amount");
    record.counterparty = textMember(json, "counterparty");
    record.memo = textMember(json, "memo");
    auto created = json.find("createdAt");
    if (created == json.end() || !created->is_number_integer()) invalid("createdAt");
    record.createdAtMs = created->get<std::int64_t>();
    // These two must also hold text; the other string members may be empty.
    if (record.hash.empty() || record.address.empty()) invalid("hash or address");
    return record;
}

PendingTxModel PendingTxModel::fromJsonText(const std::string& text) {
    // Text that fails the nesting check never reaches the parser. The `false` turns off parse
    // exceptions, so bad syntax also gives a discarded value and both cases end in the same error.
    Json json = jsonNestingWithin(text) ? Json::parse(text, nullptr, false)
                                        : Json(Json::value_t::discarded);
    if (json.is_discarded()) invalid("not JSON");
    return fromJson(json);
}

}  // namespace lirma
