/*
 * Builds, copies, encodes and decodes node records. A record has no setters, so a new probe state
 * means a new object from copyWith. Decoding runs from text to a parsed value to fromJson, which
 * checks a member's JSON type before converting it, so a wrong type surfaces as a LirmaException
 * naming the field. Encoding leaves isChecking out, and decoding sets it to false.
 */
#include "core/network/node_model.h"

#include "core/errors.h"

namespace lirma {

NodeModel::NodeModel(std::string url, std::string label, bool proxyMode, std::int64_t latencyMs,
                     bool isSyncing, std::string chainId, bool isOnline, bool isHealthy,
                     bool isChecking)
    : url_(std::move(url)),
      label_(std::move(label)),
      proxyMode_(proxyMode),
      latencyMs_(latencyMs),
      isSyncing_(isSyncing),
      chainId_(std::move(chainId)),
      isOnline_(isOnline),
      isHealthy_(isHealthy),
      isChecking_(isChecking) {}

// An engaged optional wins even when it holds false, 0 or an empty string; only an empty one keeps
// the old value. With isOnline set to false and latencyMs empty, an online node at 42 ms becomes
// offline and still shows 42. `changes` is a by-value copy, so its chainId can be moved out.
NodeModel NodeModel::copyWith(bool isChecking, NodeChanges changes) const {
    return NodeModel(url_, label_, proxyMode_, changes.latencyMs.value_or(latencyMs_),
                     changes.isSyncing.value_or(isSyncing_),
                     changes.chainId ? std::move(*changes.chainId) : chainId_,
                     changes.isOnline.value_or(isOnline_), changes.isHealthy.value_or(isHealthy_),
                     isChecking);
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
    return json;
}

std::string NodeModel::toJsonText() const { return toJson().dump(); }

namespace {

// Being noreturn lets callers go on to read the value right after their check, with no else
// branch.
[[noreturn]] void wrongType(const char* key, const char* expected) {
    throw LirmaException(std::string("Node record field \"") + key + "\" is not " + expected);
}

std::string requiredString(const Json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_string()) wrongType(key, "a string");
    return it->get<std::string>();
}

// A member that is absent or null takes its default.
const Json* optionalMember(const Json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return nullptr;
    // Points into `json`, so it must not outlive that object or a change to it.
    return &*it;
}

bool optionalBool(const Json& json, const char* key, bool fallback) {
    const Json* value = optionalMember(json, key);
    if (!value) return fallback;
    if (!value->is_boolean()) wrongType(key, "a boolean");
    return value->get<bool>();
}

}  // namespace

NodeModel NodeModel::fromJson(const Json& json) {
    if (!json.is_object()) throw LirmaException("Node record is not a JSON object");
    auto url = requiredString(json, "url");
    auto label = requiredString(json, "label");
    std::int64_t latencyMs = 0;
    if (const Json* value = optionalMember(json, "latencyMs")) {
        if (!value->is_number_integer()) wrongType("latencyMs", "an integer");
        // The parser stores non-negative integers as unsigned, and converting one above INT64_MAX
        // would turn it negative: 9223372036854775808 is refused here, 9223372036854775807 passes.
        // Negative numbers are stored signed and skip this test.
        if (value->is_number_unsigned() &&
            value->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            wrongType("latencyMs", "a 64-bit integer");
        }
        latencyMs = value->get<std::int64_t>();
    }
    std::string chainId;
    if (const Json* value = optionalMember(json, "chainId")) {
        if (!value->is_string()) wrongType("chainId", "a string");
        chainId = value->get<std::string>();
    }
    return NodeModel(std::move(url), std::move(label), optionalBool(json, "proxyMode", true),
                     latencyMs, optionalBool(json, "isSyncing", false), std::move(chainId),
                     optionalBool(json, "isOnline", false), optionalBool(json, "isHealthy", false),
                     false);
}

NodeModel NodeModel::fromJsonText(const std::string& text) {
    // A record of ours nests two levels; deeper text is refused before the parser recurses.
    Json json = jsonNestingWithin(text) ? Json::parse(text, nullptr, false)
                                        : Json(Json::value_t::discarded);
    // Parsing runs with exceptions off, so malformed text also yields a discarded value and this
    // one check covers both cases.
    if (json.is_discarded()) throw LirmaException("Node record is not valid JSON");
    return fromJson(json);
}

}  // namespace lirma
