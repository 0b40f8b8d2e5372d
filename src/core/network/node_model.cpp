/*
 * Holds one node's settings and last probe results as a value without setters, and converts it to
 * and from JSON. A changed state is a new object made by copyWith. Reading goes from text through
 * fromJsonText to fromJson, where small helpers check each member's JSON type before the
 * constructor runs, so a bad record throws and no partly filled node appears.
 */
#include "core/network/node_model.h"

#include "core/errors.h"

namespace lirma {

// Arguments are positional, and isOnline, isHealthy and isChecking are neighbouring bools:
// swapping two of them still compiles, so keep the order in step at each call.
NodeModel::NodeModel(std::string url, std::string label, bool proxyMode, std::int64_t latencyMs,
                     bool isSyncing, std::string chainId, bool isOnline, bool isHealthy,
                     bool isChecking, std::optional<std::int64_t> latestHeight,
                     std::int64_t blocksBehind, bool isLagging)
    : url_(std::move(url)),
      label_(std::move(label)),
      proxyMode_(proxyMode),
      latencyMs_(latencyMs),
      isSyncing_(isSyncing),
      chainId_(std::move(chainId)),
      isOnline_(isOnline),
      isHealthy_(isHealthy),
      isChecking_(isChecking),
      latestHeight_(latestHeight),
      blocksBehind_(blocksBehind),
      isLagging_(isLagging) {}

// isChecking has no "keep" state and is overwritten on each copy. latestHeight is a nested
// optional: with a stored height of 500, an empty outer value keeps 500, an outer value holding an
// empty inner one clears it, and one holding 510 replaces it.
NodeModel NodeModel::copyWith(bool isChecking, NodeChanges changes) const {
    return NodeModel(url_, label_, proxyMode_, changes.latencyMs.value_or(latencyMs_),
                     changes.isSyncing.value_or(isSyncing_),
                     changes.chainId ? std::move(*changes.chainId) : chainId_,
                     changes.isOnline.value_or(isOnline_), changes.isHealthy.value_or(isHealthy_),
                     isChecking, changes.latestHeight.value_or(latestHeight_),
                     changes.blocksBehind.value_or(blocksBehind_),
                     changes.isLagging.value_or(isLagging_));
}

Json NodeModel::toJson() const {
    Json json = Json::object();
    json["url"] = url_;
    json["label"] = label_;
    json["proxyMode"] = proxyMode_;
    json["latencyMs"] = latencyMs_;
    json["isSyncing"] = isSyncing_;
    json["chainId"] = chainId_;
    json["isOnline"] = isOnline_;
    json["isHealthy"] = isHealthy_;
    json["latestHeight"] = latestHeight_ ? Json(*latestHeight_) : Json(nullptr);
    json["blocksBehind"] = blocksBehind_;
    json["isLagging"] = isLagging_;
    return json;
}

std::string NodeModel::toJsonText() const { return toJson().dump(); }

namespace {

// Being noreturn lets the helpers below use the value right after their check, with no return in
// between.
[[noreturn]] void wrongType(const char* key, const char* expected) {
    throw LirmaException(std::string("Node record field \"") + key + "\" is not " + expected);
}

std::string requiredString(const Json& json, const char* key) {
    auto it = json.find(key);
    // An absent member and one of another type fail with the same message; an empty string passes.
    if (it == json.end() || !it->is_string()) wrongType(key, "a string");
    return it->get<std::string>();
}

// A member that is absent or null takes its default.
const Json* optionalMember(const Json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return nullptr;
    // Points into the caller's document, so it is valid only as long as that document is.
    return &*it;
}

bool optionalBool(const Json& json, const char* key, bool fallback) {
    const Json* value = optionalMember(json, key);
    if (!value) return fallback;
    if (!value->is_boolean()) wrongType(key, "a boolean");
    return value->get<bool>();
}

std::optional<std::int64_t> optionalInteger(const Json& json, const char* key) {
    const Json* value = optionalMember(json, key);
    if (!value) return std::nullopt;
    if (!value->is_number_integer()) wrongType(key, "an integer");
    // The parser keeps non-negative integers as unsigned, and get<std::int64_t> converts without a
    // range check: 9223372036854775808, one above INT64_MAX, would come out negative.
    if (value->is_number_unsigned() &&
        value->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        wrongType(key, "a 64-bit integer");
    }
    return value->get<std::int64_t>();
}

}  // namespace

NodeModel NodeModel::fromJson(const Json& json) {
    // On an array or a number, find() would simply report nothing found, and the error would blame
    // "url" instead of the record.
    if (!json.is_object()) throw LirmaException("Node record is not a JSON object");
    auto url = requiredString(json, "url");
    auto label = requiredString(json, "label");
    const std::int64_t latencyMs = optionalInteger(json, "latencyMs").value_or(0);
    std::string chainId;
    if (const Json* value = optionalMember(json, "chainId")) {
        if (!value->is_string()) wrongType("chainId", "a string");
        chainId = value->get<std::string>();
    }
    // proxyMode is the one flag that defaults to true. The bare false is isChecking: a loaded node
    // starts with no probe pending.
    return NodeModel(std::move(url), std::move(label), optionalBool(json, "proxyMode", true),
                     latencyMs, optionalBool(json, "isSyncing", false), std::move(chainId),
                     optionalBool(json, "isOnline", false), optionalBool(json, "isHealthy", false),
                     false, optionalInteger(json, "latestHeight"),
                     optionalInteger(json, "blocksBehind").value_or(0),
                     optionalBool(json, "isLagging", false));
}

NodeModel NodeModel::fromJsonText(const std::string& text) {
    // A record of ours nests two levels; deeper text is refused before the parser recurses.
    Json json = jsonNestingWithin(text) ? Json::parse(text, nullptr, false)
                                        : Json(Json::value_t::discarded);
    // With exceptions turned off, malformed text parses to a discarded value, the same one used
    // for text nested too deep, so both end in this one error.
    if (json.is_discarded()) throw LirmaException("Node record is not valid JSON");
    return fromJson(json);
}

}  // namespace lirma
