/*
 * Reads members, amounts, integers and dates from JSON of any shape, and answers with nullptr, a
 * fallback or an empty optional where a value does not fit. `text` builds on `member` and
 * `textForm`, and its result can feed the parsers, which see plain text only. No state is kept
 * between calls.
 */
#include "data/models/json_read.h"

#include <QTimeZone>

#include <charconv>
#include <limits>

namespace lirma::jsonread {

// The pointer refers into `object`, so it must not outlive that value or a change to it.
const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string textForm(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "";
        case Json::value_t::string:
            return value.get_ref<const std::string&>();
        case Json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        // The `replace` handler writes U+FFFD for invalid UTF-8, where the library's default
        // handler would throw.
        default:
            // Floats (including integers too large for 64 bits), arrays and objects.
            return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

std::string text(const Json& object, std::string_view key, const std::string& fallback) {
    const Json* v = member(object, key);
    if (!v || v->is_null()) return fallback;
    return textForm(*v);
}

std::optional<Amount> parseAmount(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // "007" is passed on as "7"; "000" has no other digit and gives 0 instead of an empty string.
    const auto first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return Amount(0);
    return Amount(std::string(digits.substr(first)));
}

std::optional<std::int64_t> parseInt64(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view body = text;
    // `from_chars` accepts a minus but no plus, so a leading plus is taken off first.
    if (body.front() == '+') body.remove_prefix(1);
    std::int64_t value = 0;
    const char* end = body.data() + body.size();
    auto [ptr, ec] = std::from_chars(body.data(), end, value);
    // `ec` reports text without digits and values beyond 64 bits; `ptr != end` refuses leftovers,
    // so "12a" gives nothing rather than 12.
    if (ec != std::errc() || ptr != end || body.empty()) return std::nullopt;
    // "+-5" has become "-5" by now and would pass as a number without this test.
    if (body.front() == '-' && text.front() == '+') return std::nullopt;
    return value;
}

namespace {

// Writes `out` only on success and does not move a cursor: callers advance `pos` themselves.
bool digitsAt(std::string_view s, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

}  // namespace

std::optional<QDateTime> parseDateTime(std::string_view s) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
    // The length test has to come before `s[4]` and `s[7]`, which would otherwise read past a
    // short text.
    if (!digitsAt(s, 0, 4, year) || s.size() < 10 || s[4] != '-' || s[7] != '-' ||
        !digitsAt(s, 5, 2, month) || !digitsAt(s, 8, 2, day)) {
        return std::nullopt;
    }
    std::size_t pos = 10;
    // Empty means that no zone was given, which is not the same as an offset of 0.
    std::optional<int> offsetSeconds;
    if (pos < s.size()) {
        if (s[pos] != 'T' && s[pos] != 't' && s[pos] != ' ') return std::nullopt;
        ++pos;
        if (!digitsAt(s, pos, 2, hour) || s.size() < pos + 5 || s[pos + 2] != ':' ||
            !digitsAt(s, pos + 3, 2, minute)) {
            return std::nullopt;
        }
        pos += 5;
        if (pos < s.size() && s[pos] == ':') {
            if (!digitsAt(s, pos + 1, 2, second)) return std::nullopt;
            pos += 3;
            if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
                ++pos;
                std::size_t n = 0;
                int scale = 100;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                    // The first three digits weigh 100, 10 and 1, and later ones are cut, not
                    // rounded: ".5" gives 500 and ".1239" gives 123.
                    if (n < 3) millis += (s[pos] - '0') * scale, scale /= 10;
                    ++pos;
                    ++n;
                }
                if (n == 0) return std::nullopt;
            }
        }
        if (pos < s.size()) {
            if ((s[pos] == 'Z' || s[pos] == 'z') && pos + 1 == s.size()) {
                offsetSeconds = 0;
                pos += 1;
            } else if (s[pos] == '+' || s[pos] == '-') {
                const int sign = s[pos] == '-' ? -1 : 1;
                int oh = 0, om = 0;
                if (!digitsAt(s, pos + 1, 2, oh)) return std::nullopt;
                std::size_t next = pos + 3;
                // The colon is optional and so are the minutes: "+02", "+0230" and "+02:30" are
                // all read.
                if (next < s.size() && s[next] == ':') ++next;
                if (next < s.size()) {
                    if (!digitsAt(s, next, 2, om)) return std::nullopt;
                    next += 2;
                }
                if (next != s.size() || oh > 23 || om > 59) return std::nullopt;
                // "-03:30" gives -(3 * 3600 + 30 * 60) = -12600 seconds.
                offsetSeconds = sign * (oh * 3600 + om * 60);
                pos = next;
            } else {
                return std::nullopt;
            }
        }
    }
    // The digits were read without range checks; QDate and QTime now reject values such as
    // 2023-02-30 or 24:00.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millis);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    QDateTime result;
    // Without a zone the result stays local; with one it is in UTC, so 12:30:05+02:00 becomes
    // 10:30:05 UTC.
    if (!offsetSeconds) {
        result = QDateTime(date, time);
    } else if (*offsetSeconds == 0) {
        result = QDateTime(date, time, Qt::UTC);
    } else {
        result = QDateTime(date, time, QTimeZone(*offsetSeconds)).toUTC();
    }
    if (!result.isValid()) return std::nullopt;
    return result;
}

}  // namespace lirma::jsonread
