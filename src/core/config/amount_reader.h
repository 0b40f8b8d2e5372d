#pragma once

// The one reader of amounts a user types, shared by every amount field. It refuses what could
// be read in more than one way instead of guessing: "0,5" (a decimal comma, which would
// otherwise read as 5), "1.2.3", more decimals than the unit has, commas that do not group
// thousands. Each refusal carries the text the field shows under it.

#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>

#include "core/config/constants.h"

namespace lirma {

enum class AmountUnit { Lrm, Nlirma };

struct AmountReading {
    // The amount in nlirma; negative for text with a leading "-" (callers refuse 0 and less).
    std::optional<Amount> amount;
    // Empty exactly when `amount` is set.
    std::string error;
};

// Surrounding blanks are ignored. Accepted: an optional sign, digits with "," only between
// groups of three ("1,234"), and for LRM one "." followed by at most nine digits.
AmountReading readAmount(std::string_view text, AmountUnit unit);

// Every decimal of an amount in LRM, trailing zeros removed: "1.000000001", "1,234.5", "0".
std::string formatLrmExact(const Amount& amountNlirma);

// In English here; a field shows them through QCoreApplication::translate("AmountReader", ...).
namespace amount_errors {
inline constexpr const char* kEmpty = QT_TRANSLATE_NOOP("AmountReader", "Enter amount");
inline constexpr const char* kInvalid = QT_TRANSLATE_NOOP("AmountReader", "Invalid amount");
inline constexpr const char* kDecimalComma = QT_TRANSLATE_NOOP(
    "AmountReader", "Use a point for decimals (0.5); a comma only groups thousands (1,000)");
inline constexpr const char* kTwoPoints =
    QT_TRANSLATE_NOOP("AmountReader", "An amount has only one decimal point");
inline constexpr const char* kTooManyDecimals =
    QT_TRANSLATE_NOOP("AmountReader", "LRM has at most 9 decimals");
inline constexpr const char* kWholeNlirma =
    QT_TRANSLATE_NOOP("AmountReader", "nlirma amounts are whole numbers");
}  // namespace amount_errors

}  // namespace lirma
