/*
 * Turns typed amount text into an exact integer count of nlirma, and prints such a count back as
 * LRM with its decimals. readAmount narrows the text step by step (blanks, sign, character set,
 * split at the point), so later steps rely on what earlier ones ruled out. Bad input comes back as
 * a message in the result, which parseLrm turns into an exception. No floating point is involved:
 * both directions scale by denomMultiplier, and kDecimals has to match that factor.
 */
#include "core/config/amount_reader.h"

#include <algorithm>

namespace lirma {

namespace {

constexpr std::size_t kDecimals = 9;
// Far beyond any supply; keeps a pasted wall of digits from building a huge integer.
constexpr std::size_t kMaxDigits = 60;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True for empty text as well, so groupedDigits tests for emptiness itself, while "5." passes with
// an empty fraction.
bool allDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), isDigit); }

std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Digits, with commas allowed only between groups of three after a first group of one to
// three: "1,234,567". Gives the bare digits, or nothing.
std::optional<std::string> groupedDigits(std::string_view text) {
    if (text.find(',') == std::string_view::npos) {
        if (text.empty() || !allDigits(text)) return std::nullopt;
        return std::string(text);
    }
    std::string digits;
    std::size_t start = 0;
    // One round per group: "1,234" yields "1", then "234", and returns "1234". "1234,567" fails on
    // its first group, and a trailing comma leaves an empty last group, which fails the size test.
    for (bool first = true;; first = false) {
        const std::size_t comma = text.find(',', start);
        const std::string_view group =
            text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        const bool sizeOk = first ? (!group.empty() && group.size() <= 3) : group.size() == 3;
        if (!sizeOk || !allDigits(group)) return std::nullopt;
        digits.append(group);
        if (comma == std::string_view::npos) return digits;
        start = comma + 1;
    }
}

// The caller has checked that `digits` is decimal: cpp_int's own parser would read "010" as
// octal and "0x10" as hexadecimal.
Amount decimalAmount(std::string_view digits) {
    Amount value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

AmountReading refuse(const char* error) { return {std::nullopt, error}; }

}  // namespace

AmountReading readAmount(std::string_view text, AmountUnit unit) {
    using namespace amount_errors;
    text = trim(text);
    if (text.empty()) return refuse(kEmpty);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A lone sign ends here as invalid, not as empty. The length bound covers digits and commas
    // together; the digit limit itself is applied once the commas are gone.
    if (text.empty() || text.size() > kMaxDigits * 2) return refuse(kInvalid);
    if (!std::all_of(text.begin(), text.end(),
                     [](char c) { return isDigit(c) || c == ',' || c == '.'; })) {
        return refuse(kInvalid);
    }

    const std::size_t point = text.find('.');
    if (point != std::string_view::npos && text.find('.', point + 1) != std::string_view::npos) {
        return refuse(kTwoPoints);
    }
    // For nlirma even "5." is refused, so the fraction is empty from here on for that unit.
    if (point != std::string_view::npos && unit == AmountUnit::Nlirma) return refuse(kWholeNlirma);
    const std::string_view wholeText = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (fraction.find(',') != std::string_view::npos) return refuse(kDecimalComma);

    // A whole part is required: ".5" leaves it empty and is refused as invalid.
    const std::optional<std::string> whole = groupedDigits(wholeText);
    if (!whole) {
        // "0,5" or "1,23": a comma where a decimal point was meant.
        if (wholeText.find(',') != std::string_view::npos && point == std::string_view::npos &&
            unit == AmountUnit::Lrm) {
            return refuse(kDecimalComma);
        }
        return refuse(kInvalid);
    }
    if (!allDigits(fraction)) return refuse(kInvalid);
    if (fraction.size() > kDecimals) return refuse(kTooManyDecimals);
    if (whole->size() > kMaxDigits) return refuse(kInvalid);

    Amount value = decimalAmount(*whole);
    if (unit == AmountUnit::Lrm) {
        // Zeros go on the right so that the digits keep their place value: "1.5" pads "5" to
        // "500000000" and gives 1 * 10^9 + 500000000 = 1500000000.
        std::string padded(fraction);
        padded.resize(kDecimals, '0');
        value = value * denomMultiplier() + decimalAmount(padded);
    }
    return {negative ? Amount(-value) : value, {}};
}

std::string formatLrmExact(const Amount& amountNlirma) {
    if (amountNlirma < 0) return "-" + formatLrmExact(-amountNlirma);
    const Amount whole = amountNlirma / denomMultiplier();
    std::string fraction = Amount(amountNlirma % denomMultiplier()).str();
    // The remainder is below 10^9, so it has at most nine digits and the subtraction cannot wrap.
    // A remainder of 1 becomes "000000001".
    fraction.insert(0, kDecimals - fraction.size(), '0');
    // With nothing but zeros the search gives npos, npos + 1 wraps to 0, and the whole fraction is
    // erased.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    const std::string wholeText = addCommas(whole.str());
    return fraction.empty() ? wholeText : wholeText + "." + fraction;
}

}  // namespace lirma
