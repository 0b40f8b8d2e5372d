#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lirma {

// A wall-clock date and time in the local zone, to the microsecond, without a zone designator.
// Stored records and the PIN cool-down deadline keep times in this form, so it round-trips their
// text exactly (QDateTime would drop the microseconds).
class LocalDateTime {
public:
    using TimePoint = std::chrono::local_time<std::chrono::microseconds>;

    LocalDateTime() = default;
    explicit LocalDateTime(TimePoint time) : time_(time) {}

    static LocalDateTime now();
    // The local wall time of a Unix time in microseconds.
    static LocalDateTime fromUnixMicros(std::int64_t unixMicros);
    // Throws std::invalid_argument for a date or time out of range.
    static LocalDateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                   int second = 0, int microsecond = 0);

    // ISO-8601: "2024-03-01T12:30:05.123" with "456" appended only when the microseconds are not
    // zero; no zone designator.
    std::string toIso() const;
    // Accepts a date ("2024-03-01"), optionally followed by "T" or a space and a time
    // ("12:30", "12:30:05", "12:30:05.123456", fractions of 1 to 9 digits), optionally followed
    // by "Z" or a "+hh:mm"/"-hh:mm" offset; a zoned time is converted to local time. Gives
    // nothing for anything else.
    static std::optional<LocalDateTime> parseIso(std::string_view text);

    TimePoint time() const { return time_; }
    // Microseconds since 1970-01-01T00:00 of the local wall clock (not a Unix time).
    std::int64_t wallMicros() const { return time_.time_since_epoch().count(); }
    // The Unix time of this local wall time in the system's zone (the earlier one of a wall
    // time that occurs twice).
    std::int64_t toUnixMicros() const;

    LocalDateTime operator+(std::chrono::microseconds delta) const {
        return LocalDateTime(time_ + delta);
    }
    std::chrono::microseconds operator-(const LocalDateTime& other) const {
        return time_ - other.time_;
    }
    auto operator<=>(const LocalDateTime&) const = default;

private:
    TimePoint time_{};
};

}  // namespace lirma
