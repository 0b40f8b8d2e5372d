/*
 * Extracts one amount in the chain's base denomination from each of two node answers. Both readers
 * find the list, let `ourCoin` pick the entry and parse its amount; a list without that entry
 * means 0, while a wrong shape ends in a LirmaException.
 */
#include "data/models/balance_model.h"

#include <QCoreApplication>

#include "core/errors.h"
#include "data/models/json_read.h"

namespace lirma {

namespace {

// The macro only marks the text for the translation files; `malformed` translates it when it
// throws, and must use the same "NodeAnswers" context to find it.
const char* const kBalanceAnswer =
    QT_TRANSLATE_NOOP("NodeAnswers", "Unexpected balance answer from the node");
const char* const kVestingAnswer =
    QT_TRANSLATE_NOOP("NodeAnswers", "Unexpected vesting answer from the node");

[[noreturn]] void malformed(const char* text) {
    throw LirmaException(QCoreApplication::translate("NodeAnswers", text).toStdString());
}

// The first entry of `coins` whose denomination is ours, or nullptr.
const Json* ourCoin(const Json& coins, const char* what) {
    for (const Json& coin : coins) {
        // The search ends at the first match, so a bad entry behind it goes unnoticed.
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
    if (!balances || !balances->is_array()) malformed(kBalanceAnswer);
    const Json* coin = ourCoin(*balances, kBalanceAnswer);
    if (!coin) return 0;
    const Json* amount = jsonread::member(*coin, "amount");
    if (!amount || !amount->is_string()) malformed(kBalanceAnswer);
    auto value = jsonread::parseAmount(amount->get_ref<const std::string&>());
    if (!value) malformed(kBalanceAnswer);
    return *value;
}

Amount vestingFromResponse(const Json& answer) {
    if (!answer.is_object()) malformed(kVestingAnswer);
    const Json* entries = jsonread::member(answer, "total_amount");
    if (!entries || entries->is_null()) return 0;
    if (!entries->is_array()) malformed(kVestingAnswer);
    const Json* coin = ourCoin(*entries, kVestingAnswer);
    if (!coin) return 0;
    // `text` also accepts a JSON integer, so 5 and "5" both read as 5; a missing amount becomes
    // "", which `parseAmount` refuses.
    auto value = jsonread::parseAmount(jsonread::text(*coin, "amount"));
    if (!value) malformed(kVestingAnswer);
    return *value;
}

}  // namespace lirma
