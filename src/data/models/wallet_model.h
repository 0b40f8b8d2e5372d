#pragma once

#include <optional>
#include <string>

#include "core/json.h"
#include "data/models/local_date_time.h"

namespace lirma {

// One wallet's public record. The id is the creation time in milliseconds since the Unix epoch
// (decimal digits); it also keys the wallet's seed phrase in the secure store.
class WalletModel {
public:
    // Without `createdAt` the record is stamped with the current local time.
    WalletModel(std::string id, std::string name, std::string address,
                std::optional<LocalDateTime> createdAt = std::nullopt);

    const std::string& id() const { return id_; }
    const std::string& name() const { return name_; }
    const std::string& address() const { return address_; }
    const LocalDateTime& createdAt() const { return createdAt_; }

    WalletModel copyWith(std::string name) const;

    // {"id","name","address","createdAt"} in this order.
    Json toJson() const;
    // Compact JSON text, the form kept in the box "wallets".
    std::string toJsonText() const;
    // Strict: every key must be present with a string value and "createdAt" must be an ISO-8601
    // date and time; throws LirmaException otherwise.
    static WalletModel fromJson(const Json& json);
    // Throws LirmaException for text that is not JSON or not a valid record.
    static WalletModel fromJsonText(const std::string& text);

    bool operator==(const WalletModel&) const = default;

private:
    std::string id_;
    std::string name_;
    std::string address_;
    LocalDateTime createdAt_;
};

}  // namespace lirma
