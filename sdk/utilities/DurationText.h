// The standard duration text of the play-time counter: "hh:mm:ss", preceded by the whole
// days and a dot from one day on ("1.02:03:04"), and followed by seven digits of fraction
// when the duration is not a whole number of seconds ("00:00:01.5000000"). A duration is a
// count of 100 ns ticks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace NimbrilSDK::Utilites {

constexpr int64_t kTicksPerSecond = 10'000'000;

/// Ticks → "[-][d.]hh:mm:ss[.fffffff]".
std::string FormatDuration(int64_t ticks);
/// The inverse of FormatDuration; nothing for text that is not a duration (hours above 23,
/// minutes or seconds above 59, stray characters). A bare day count ("3") is three days.
std::optional<int64_t> ParseDuration(std::string_view text);
/// "{h}h {m}m {s}s" with the hours of the day (0..23): whole days are not shown.
std::string DisplayDuration(int64_t ticks);

} // namespace NimbrilSDK::Utilites
