/*
 * Converts between Unix microseconds, calendar parts and ISO-8601 text around one stored value, a
 * count of local wall-clock microseconds. The system's zone rules enter at two points: localtime_r
 * when a Unix time comes in and mktime when one goes out. The rest is plain calendar arithmetic.
 * Parsing moves one cursor from left to right through small helpers, lets fromParts check the
 * ranges, and sends a text with a zone through fromUnixMicros to become local time.
 */
#include "data/models/local_date_time.h"

#include <ctime>
#include <stdexcept>

namespace lirma {

using namespace std::chrono;

LocalDateTime LocalDateTime::fromUnixMicros(std::int64_t unixMicros) {
    std::int64_t seconds = unixMicros / 1'000'000;
    std::int64_t micros = unixMicros % 1'000'000;
    // Division truncates toward zero, so a time before 1970 can leave a negative remainder, which
    // fromParts would reject. Borrowing a second repairs it: -1 splits into 0 and -1, then becomes
    // second -1 with 999999 microseconds.
    if (micros < 0) {
        micros += 1'000'000;
        --seconds;
    }
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&t, &parts);
    return LocalDateTime::fromParts(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                                    parts.tm_hour, parts.tm_min, parts.tm_sec,
                                    static_cast<int>(micros));
}

namespace {

// Reads exactly `count` decimal digits at `pos`.
bool readDigits(std::string_view text, std::size_t& pos, std::size_t count, int& value) {
    // The length is checked before any character is read, and the cursor moves only once every
    // digit has passed, so a failed call leaves it in place.
    if (pos + count > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

LocalDateTime LocalDateTime::now() {
    auto unixMicros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return fromUnixMicros(unixMicros);
}

std::int64_t LocalDateTime::toUnixMicros() const {
    // floor goes to the earlier midnight even before 1970, so the time of day left over is never
    // negative.
    const auto day = floor<days>(time_);
    const year_month_day date{day};
    const hh_mm_ss clock{time_ - day};
    std::tm parts{};
    parts.tm_year = static_cast<int>(date.year()) - 1900;
    parts.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    parts.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    parts.tm_hour = static_cast<int>(clock.hours().count());
    parts.tm_min = static_cast<int>(clock.minutes().count());
    parts.tm_sec = static_cast<int>(clock.seconds().count());
    // -1 makes mktime work out from the zone's rules whether daylight saving applies at that date;
    // 0 would declare standard time and shift summer times.
    parts.tm_isdst = -1;
    const std::time_t seconds = mktime(&parts);
    // std::tm has no field for fractions, so the microseconds are added back after the conversion.
    return std::int64_t{seconds} * 1'000'000 + clock.subseconds().count();
}

LocalDateTime LocalDateTime::fromParts(int year, int month, int day, int hour, int minute,
                                       int second, int microsecond) {
    year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    // ok() knows month lengths and leap years: 2024-02-29 passes and 2023-02-29 does not. It has
    // to come before local_days, which needs a valid date to give a meaningful day. Second 60 is
    // refused as well.
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || microsecond < 0 || microsecond > 999'999) {
        throw std::invalid_argument("date or time out of range");
    }
    TimePoint time = local_days(date) + hours(hour) + minutes(minute) + seconds(second) +
                     microseconds(microsecond);
    return LocalDateTime(time);
}

std::string LocalDateTime::toIso() const {
    auto day = floor<days>(time_);
    year_month_day date{day};
    hh_mm_ss<microseconds> clock{time_ - day};
    auto micros = clock.subseconds().count();
    char buffer[40];
    int year = static_cast<int>(date.year());
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", year,
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(micros / 1000));
    std::string text(buffer);
    // Zero padding keeps each digit in its decimal place: 5 microseconds give ".000" and then
    // "005", which parseIso reads back as 5.
    if (micros % 1000 != 0) {
        std::snprintf(buffer, sizeof buffer, "%03d", static_cast<int>(micros % 1000));
        text += buffer;
    }
    return text;
}

std::optional<LocalDateTime> LocalDateTime::parseIso(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, micros = 0;
    if (!readDigits(text, pos, 4, year) || !expect(text, pos, '-') ||
        !readDigits(text, pos, 2, month) || !expect(text, pos, '-') ||
        !readDigits(text, pos, 2, day)) {
        return std::nullopt;
    }
    // Stays unset when the text names no zone, which differs from the 0 that "Z" gives; the final
    // step depends on that difference.
    std::optional<int> offsetMinutes;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ') return std::nullopt;
        ++pos;
        if (!readDigits(text, pos, 2, hour) || !expect(text, pos, ':') ||
            !readDigits(text, pos, 2, minute)) {
            return std::nullopt;
        }
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!readDigits(text, pos, 2, second)) return std::nullopt;
            if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
                ++pos;
                std::size_t digits = 0;
                int scale = 100'000;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    // Each digit weighs a tenth of the one before: ".123" adds 100000, 20000 and
                    // 3000. From the seventh digit on, digits are only counted, so finer fractions
                    // are cut off, not rounded.
                    if (digits < 6) micros += (text[pos] - '0') * scale;
                    scale /= 10;
                    ++digits;
                    ++pos;
                }
                if (digits == 0 || digits > 9) return std::nullopt;
            }
        }
        if (pos < text.size()) {
            char zone = text[pos];
            if (zone == 'Z' || zone == 'z') {
                ++pos;
                offsetMinutes = 0;
            } else if (zone == '+' || zone == '-') {
                ++pos;
                int offsetHours = 0, offsetMins = 0;
                if (!readDigits(text, pos, 2, offsetHours)) return std::nullopt;
                // Both the offset's minutes and its colon are optional, so "+02", "+0230" and
                // "+02:30" all pass, while "+02:" fails for want of digits.
                if (pos < text.size()) {
                    if (text[pos] == ':') ++pos;
                    if (!readDigits(text, pos, 2, offsetMins)) return std::nullopt;
                }
                if (offsetHours > 23 || offsetMins > 59) return std::nullopt;
                offsetMinutes = (offsetHours * 60 + offsetMins) * (zone == '-' ? -1 : 1);
            }
        }
    }
    // Catches whatever the steps above did not consume, such as an unknown zone letter or text
    // after the offset.
    if (pos != text.size()) return std::nullopt;
    LocalDateTime wall;
    try {
        wall = fromParts(year, month, day, hour, minute, second, micros);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    // A zoned text continues below, where subtracting the offset gives UTC: 12:00+02:00 has an
    // offset of 120 minutes and becomes 10:00.
    if (!offsetMinutes) return wall;
    // The wall time was read in the given zone: turn it into a Unix time, then into local time.
    std::int64_t unixMicros = wall.wallMicros() - std::int64_t{*offsetMinutes} * 60'000'000;
    return fromUnixMicros(unixMicros);
}

}  // namespace lirma
