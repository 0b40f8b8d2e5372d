#include "data/models/unbonding_entry.h"

#include "data/models/json_read.h"

namespace lirma {

UnbondingEntry UnbondingEntry::fromJson(const Json& json) {
    UnbondingEntry entry;
    if (const Json* coin = jsonread::member(json, "amount"); coin && coin->is_object()) {
        entry.amount = jsonread::parseAmount(jsonread::text(*coin, "amount")).value_or(0);
    }
    entry.completionEpoch =
        jsonread::parseInt64(jsonread::text(json, "completion_epoch")).value_or(0);
    return entry;
}

}  // namespace lirma
