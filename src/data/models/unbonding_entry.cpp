/*
 * Reads the node's collateral and unbonding answers, keeping "nothing there" apart from "not
 * understood". A missing or null value means zero or an empty list, while a value of the wrong
 * shape throws. This strictness ends at the fields of a single unbonding: there an unreadable
 * amount or epoch becomes 0 and the entry is kept.
 */
#include "data/models/unbonding_entry.h"

#include <QCoreApplication>

#include "core/errors.h"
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

Amount collateralFromResponse(const Json& answer) {
    if (!answer.is_object())
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "Unexpected collateral answer from the node")
                .toStdString());
    // {"amount": {"amount": "250"}} gives 250 and {"amount": null} gives 0, but {"amount": "250"}
    // throws because the outer value must be an object.
    const Json* coin = jsonread::member(answer, "amount");
    if (!coin || coin->is_null()) return 0;
    if (!coin->is_object())
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "Unexpected collateral answer from the node")
                .toStdString());
    const Json* amount = jsonread::member(*coin, "amount");
    if (!amount || amount->is_null()) return 0;
    auto value = jsonread::parseAmount(jsonread::textForm(*amount));
    // Unlike in UnbondingEntry::fromJson, an unreadable number is not turned into 0 here: the
    // caller would take it for a wallet without collateral.
    if (!value)
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "Unexpected collateral answer from the node")
                .toStdString());
    return *value;
}

std::vector<UnbondingEntry> unbondingsFromResponse(const Json& answer) {
    if (!answer.is_object())
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "Unexpected unbonding answer from the node")
                .toStdString());
    const Json* list = jsonread::member(answer, "unbondings");
    if (!list || list->is_null()) return {};
    if (!list->is_array())
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "Unexpected unbonding answer from the node")
                .toStdString());
    std::vector<UnbondingEntry> entries;
    entries.reserve(list->size());
    for (const Json& element : *list) {
        // One bad element fails the whole answer, since a list with entries left out would
        // understate what is on its way back.
        if (!element.is_object()) {
            throw LirmaException(QCoreApplication::translate(
                                     "NodeAnswers", "Unexpected unbonding answer from the node")
                                     .toStdString());
        }
        entries.push_back(UnbondingEntry::fromJson(element));
    }
    return entries;
}

}  // namespace lirma
