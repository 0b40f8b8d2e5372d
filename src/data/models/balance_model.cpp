#include "data/models/balance_model.h"

#include "core/errors.h"
#include "data/models/json_read.h"

namespace lirma {

namespace {

[[noreturn]] void malformed(const char* what) {
    throw LirmaException(std::string("Unexpected ") + what + " answer from the node");
}

// The first entry of `coins` whose denomination is ours, or nullptr.
const Json* ourCoin(const Json& coins, const char* what) {
    for (const Json& coin : coins) {
        if (!coin.is_object()) malformed(what);
        const Json* denom = jsonread::member(coin, "denom");
        if (denom && denom->is_string() &&
            denom->get_ref<const std::string&>() == constants::denom) {
            return &coin;
        }
    }
    return nullptr;
}

}  // namespace

Amount spendableFromResponse(const Json& answer) {
    const Json* balances = jsonread::member(answer, "balances");
    if (!balances || !balances->is_array()) malformed("balance");
    const Json* coin = ourCoin(*balances, "balance");
    if (!coin) return 0;
    const Json* amount = jsonread::member(*coin, "amount");
    if (!amount || !amount->is_string()) malformed("balance");
    auto value = jsonread::parseAmount(amount->get_ref<const std::string&>());
    if (!value) malformed("balance");
    return *value;
}

Amount vestingFromResponse(const Json& answer) {
    if (!answer.is_object()) malformed("vesting");
    const Json* entries = jsonread::member(answer, "total_amount");
    if (!entries || entries->is_null()) return 0;
    if (!entries->is_array()) malformed("vesting");
    const Json* coin = ourCoin(*entries, "vesting");
    if (!coin) return 0;
    auto value = jsonread::parseAmount(jsonread::text(*coin, "amount"));
    if (!value) malformed("vesting");
    return *value;
}

}  // namespace lirma
