#include "core/config/constants.h"

#include <algorithm>

#include "core/errors.h"

namespace lirma {

namespace {

constexpr std::size_t kDecimals = 9;

bool allDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The caller has checked that `digits` is non-empty and decimal: cpp_int's own parser would
// read "010" as octal and "0x10" as hexadecimal.
Amount decimalAmount(const std::string& digits) {
    Amount value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

const Amount& denomMultiplier() {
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
        const std::string cents = fraction.substr(0, 2);
        return cents == "00" ? wholeText : wholeText + "." + cents;
    }
    const std::size_t firstNonZero = fraction.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return "0";
    std::string shown = fraction.substr(0, std::min(firstNonZero + 2, kDecimals));
    shown.erase(shown.find_last_not_of('0') + 1);
    return "0." + shown;
}

Amount parseLrm(const std::string& text) {
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text) {
        if (c != ',') cleaned.push_back(c);
    }

    const std::size_t dot = cleaned.find('.');
    std::string wholeText = cleaned.substr(0, dot);
    bool negative = false;
    if (!wholeText.empty() && (wholeText.front() == '+' || wholeText.front() == '-')) {
        negative = wholeText.front() == '-';
        wholeText.erase(0, 1);
    }
    if (wholeText.empty() || !allDigits(wholeText)) {
        throw LirmaException("Invalid amount");
    }
    Amount result = decimalAmount(wholeText) * denomMultiplier();

    if (dot != std::string::npos) {
        // Anything after a second "." is ignored.
        const std::size_t end = cleaned.find('.', dot + 1);
        std::string fraction =
            cleaned.substr(dot + 1, end == std::string::npos ? end : end - dot - 1);
        if (!allDigits(fraction)) throw LirmaException("Invalid amount");
        // Digits beyond the ninth are dropped, never rounded.
        fraction.resize(kDecimals, '0');
        result += decimalAmount(fraction);
    }
    // The sign belongs to the whole amount: "-0.5" is minus half an LRM, not plus.
    return negative ? Amount(-result) : result;
}

}  // namespace lirma
