/*
 * Holds the ratio between LRM and nlirma and formats integer amounts as text. formatLrm shortens
 * for display by cutting digits off, not by rounding, so its text need not read back as the same
 * amount; formatLrmExact keeps them.
 */
#include "core/config/constants.h"

#include <algorithm>

#include "core/config/amount_reader.h"
#include "core/errors.h"

namespace lirma {

namespace {

constexpr std::size_t kDecimals = 9;

}  // namespace

const Amount& denomMultiplier() {
    // Built on first use, so callers running during static initialisation also get a constructed
    // value.
    static const Amount multiplier("1000000000");
    return multiplier;
}

std::string addCommas(const std::string& digits) {
    std::string sign;
    std::string_view rest(digits);
    if (!rest.empty() && rest.front() == '-') {
        sign = "-";
        rest.remove_prefix(1);
    }
    std::string out = sign;
    out.reserve(sign.size() + rest.size() + rest.size() / 3);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // Counts the digits still to come: "1234567" gets commas where six and three remain. The
        // test on i keeps "123" from starting with one.
        if (i > 0 && (rest.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(rest[i]);
    }
    return out;
}

std::string formatNlirma(const Amount& amountNlirma) { return addCommas(amountNlirma.str()); }

std::string formatLrm(const Amount& amountNlirma) {
    // No caller passes a negative amount; showing the sign in front keeps the digits right.
    if (amountNlirma < 0) return "-" + formatLrm(-amountNlirma);

    const Amount whole = amountNlirma / denomMultiplier();
    std::string fraction = Amount(amountNlirma % denomMultiplier()).str();
    fraction.insert(0, kDecimals - fraction.size(), '0');
    const std::string wholeText = addCommas(whole.str());

    if (whole >= 1) {
        // From 1 LRM up, two decimals are kept: 1999999999 shows as "1.99".
        const std::string cents = fraction.substr(0, 2);
        return cents == "00" ? wholeText : wholeText + "." + cents;
    }
    const std::size_t firstNonZero = fraction.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return "0";
    // Below 1 LRM, two digits are kept from the first non-zero one: 1234567 has the fraction
    // "001234567" and shows as "0.0012".
    std::string shown = fraction.substr(0, std::min(firstNonZero + 2, kDecimals));
    shown.erase(shown.find_last_not_of('0') + 1);
    return "0." + shown;
}

Amount parseLrm(const std::string& text) {
    AmountReading reading = readAmount(text, AmountUnit::Lrm);
    if (!reading.amount) throw LirmaException(reading.error);
    return *reading.amount;
}

}  // namespace lirma
