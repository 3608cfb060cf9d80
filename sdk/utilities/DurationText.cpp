/*
 * Converts tick counts to duration text and back, and to a short form for display. FormatDuration
 * splits the magnitude into days, clock fields and fraction. ParseDuration walks the text once
 * from left to right with a position that Digits moves forward, checks the field ranges, and only
 * then adds up the ticks. The arithmetic is all in integers, so no fraction is lost to rounding.
 */
#include "sdk/utilities/DurationText.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace NimbrilSDK::Utilites {

std::string FormatDuration(int64_t ticks) {
    std::string out;
    // The magnitude as unsigned, so that the smallest tick count has one too.
    uint64_t t = ticks < 0 ? uint64_t(0) - uint64_t(ticks) : uint64_t(ticks);
    if (ticks < 0) out += '-';
    uint64_t seconds = t / kTicksPerSecond, fraction = t % kTicksPerSecond;
    // For example, 937845000000 ticks are 93784 seconds and a fraction of 5000000; that makes 1
    // day with 02:03:04 left over, so the text is "1.02:03:04.5000000".
    uint64_t days = seconds / 86400;
    char buf[64];
    if (days > 0) out += std::to_string(days) + ".";
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", unsigned(seconds / 3600 % 24),
                  unsigned(seconds / 60 % 60), unsigned(seconds % 60));
    out += buf;
    if (fraction != 0) {
        std::snprintf(buf, sizeof buf, ".%07u", unsigned(fraction));
        out += buf;
    }
    return out;
}

namespace {
/// Reads digits at text[pos...]; at most maxDigits (0 = any). Nothing when there are none.
std::optional<uint64_t> Digits(std::string_view text, size_t& pos, size_t maxDigits = 0) {
    size_t start = pos;
    uint64_t value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (maxDigits && pos - start >= maxDigits) return std::nullopt;
        // Stops before the multiplication could wrap: up to this limit, ten times the value plus 9
        // still fits in 64 bits.
        if (value > (std::numeric_limits<uint64_t>::max() - 9) / 10) return std::nullopt;
        value = value * 10 + uint64_t(text[pos] - '0');
        ++pos;
    }
    if (pos == start) return std::nullopt;
    return value;
}
} // namespace

std::optional<int64_t> ParseDuration(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    auto first = Digits(text, pos);
    if (!first) return std::nullopt;
    uint64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (pos == text.size()) {
        days = *first;
    } else {
        // What follows the first number decides its meaning: a dot makes it days, a colon makes it
        // hours.
        if (text[pos] == '.') {
            days = *first;
            ++pos;
            auto h = Digits(text, pos, 2);
            if (!h) return std::nullopt;
            hours = *h;
        } else {
            // The first number was read without a length limit because it could be days; as hours
            // it may have two digits, not counting the minus sign.
            if (pos - (negative ? 1 : 0) > 2) return std::nullopt;
            hours = *first;
        }
        if (pos >= text.size() || text[pos] != ':') return std::nullopt;
        ++pos;
        auto m = Digits(text, pos, 2);
        if (!m) return std::nullopt;
        minutes = *m;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            auto s = Digits(text, pos, 2);
            if (!s) return std::nullopt;
            seconds = *s;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                size_t start = pos;
                auto f = Digits(text, pos, 7);
                if (!f) return std::nullopt;
                fraction = *f;
                // Scales a short fraction to seven digits: ".5" is read as 5 and becomes 5000000
                // ticks.
                for (size_t n = pos - start; n < 7; ++n)
                    fraction *= 10;
            }
        }
        if (pos != text.size()) return std::nullopt;
    }
    if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    // Keeps a whole day of room below the 64-bit limit, so the clock fields and fraction can be
    // added to the largest accepted day count without overflow.
    const uint64_t maxDays = uint64_t(std::numeric_limits<int64_t>::max()) / (86400ull * kTicksPerSecond) - 1;
    if (days > maxDays) return std::nullopt;
    int64_t total =
        int64_t(((days * 24 + hours) * 60 + minutes) * 60 + seconds) * kTicksPerSecond + int64_t(fraction);
    return negative ? -total : total;
}

std::string DisplayDuration(int64_t ticks) {
    // Cuts off the fraction of a second: 937845000000 ticks show as "2h 3m 4s".
    int64_t seconds = ticks / kTicksPerSecond;
    return std::to_string(seconds / 3600 % 24) + "h " + std::to_string(seconds / 60 % 60) + "m " +
           std::to_string(seconds % 60) + "s";
}

} // namespace NimbrilSDK::Utilites
