/*
 * Adds the clock's progress since the last reading to a running total and stores the result each
 * time. Init must come first: it loads the stored total, which an earlier update would overwrite
 * with a count from 0. After that, losing focus or asking for the seconds moves the total forward,
 * while GetPlayTime only formats what was last counted.
 */
#include "sdk/utilities/GameTime.h"

#include "sdk/base/SDKPrefsHandler.h"
#include "sdk/utilities/DurationText.h"
#include "sdk/utilities/SDKLogs.h"

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"

#include <cmath>
#include <sstream>

namespace NimbrilSDK::Utilites {

using Base::SDKPrefsHandler;

double GameTime::RoundedClock() {
    // nearbyint rounds in the current mode, ties to even by default.
    return std::nearbyint(engine::Time::timeAsDouble());
}

void GameTime::Init() {
    std::string stored = SDKPrefsHandler::SDKGameTime();
    double now = RoundedClock();
    if (stored.empty()) {
        // With nothing stored, the whole clock reading counts, including the time before Init.
        _gameTime = int64_t(now) * kTicksPerSecond;
    } else if (auto parsed = ParseDuration(stored)) {
        // On the first call _lastRecord is 0, so all of this launch's time is added; a repeated
        // call adds only the part since the last reading.
        _gameTime = *parsed + int64_t(now - _lastRecord) * kTicksPerSecond;
    } else {
        // Keep the unreadable total aside rather than lose it, and count this launch afresh.
        SDKLogs::ShowError("SDK~GameTime: stored play time \"" + stored +
                           "\" is not a duration; kept as SDK~GameTime~Unreadable, counting from 0");
        engine::PlayerPrefs::SetString("SDK~GameTime~Unreadable", stored);
        _gameTime = int64_t(now) * kTicksPerSecond;
    }
    _lastRecord = now;
    StoreTotal();
}

void GameTime::UpdateTotal() {
    double now = RoundedClock();
    _gameTime += int64_t(now - _lastRecord) * kTicksPerSecond;
    // Moving the reference point keeps a span from being counted twice: readings of 10 and then 14
    // add 4 seconds.
    _lastRecord = now;
    StoreTotal();
}

void GameTime::StoreTotal() {
    _timeDisplay = DisplayDuration(_gameTime);
    SDKPrefsHandler::SetSDKGameTime(FormatDuration(_gameTime));
}

std::string GameTime::GetPlayTime() const {
    return FormatDuration(_gameTime);
}

double GameTime::GetPlayTimeSeconds() {
    if (!engine::Application::isPlaying()) return 0.0;
    UpdateTotal();
    return double(_gameTime) / double(kTicksPerSecond);
}

void GameTime::PrintSeconds() {
    std::ostringstream text;
    text << GetPlayTimeSeconds();
    SDKLogs::ShowMessage(text.str());
}

void GameTime::OnApplicationFocus(bool focus) {
    if (!focus) UpdateTotal();
}

} // namespace NimbrilSDK::Utilites
