/*
 * Holds a wallet's record and converts it to and from JSON. Writing and reading share the same
 * four string keys, so a key changed in toJson must change in fromJson too, and records already
 * stored would then no longer load. Text goes through fromJsonText, which only parses, and then
 * fromJson, which does all checks on the fields.
 */
#include "data/models/wallet_model.h"

#include "core/errors.h"

namespace lirma {

WalletModel::WalletModel(std::string id, std::string name, std::string address,
                         std::optional<LocalDateTime> createdAt)
    : id_(std::move(id)),
      name_(std::move(name)),
      address_(std::move(address)),
      createdAt_(createdAt ? *createdAt : LocalDateTime::now()) {}

WalletModel WalletModel::copyWith(std::string name) const {
    // The creation time is passed on explicitly; left out, the constructor would stamp the renamed
    // wallet with the current time.
    return WalletModel(id_, std::move(name), address_, createdAt_);
}

Json WalletModel::toJson() const {
    Json json = Json::object();
    json["id"] = id_;
    json["name"] = name_;
    json["address"] = address_;
    json["createdAt"] = createdAt_.toIso();
    return json;
}

std::string WalletModel::toJsonText() const { return toJson().dump(); }

static std::string requiredString(const Json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end()) throw LirmaException(std::string("Wallet record lacks \"") + key + "\"");
    if (!it->is_string()) {
        throw LirmaException(std::string("Wallet record field \"") + key + "\" is not a string");
    }
    return it->get<std::string>();
}

WalletModel WalletModel::fromJson(const Json& json) {
    if (!json.is_object()) throw LirmaException("Wallet record is not a JSON object");
    auto id = requiredString(json, "id");
    auto name = requiredString(json, "name");
    auto address = requiredString(json, "address");
    // Fields are checked in the order id, name, address, createdAt, so the error names the first
    // one that fails.
    auto createdAtText = requiredString(json, "createdAt");
    auto createdAt = LocalDateTime::parseIso(createdAtText);
    if (!createdAt) throw LirmaException("Invalid date format: " + createdAtText);
    return WalletModel(std::move(id), std::move(name), std::move(address), *createdAt);
}

WalletModel WalletModel::fromJsonText(const std::string& text) {
    // A record of ours nests two levels; deeper text is refused before the parser recurses.
    Json json = jsonNestingWithin(text) ? Json::parse(text, nullptr, false)
                                        : Json(Json::value_t::discarded);
    // Parsing runs with exceptions off, so a syntax error and a refused nesting depth both arrive
    // here as a discarded value.
    if (json.is_discarded()) throw LirmaException("Wallet record is not valid JSON");
    return fromJson(json);
}

}  // namespace lirma
