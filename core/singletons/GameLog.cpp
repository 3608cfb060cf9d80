/*
 * Builds the game's log lines and passes them to the engine's log. Each call asks GameData for its
 * switch before any text is put together, so a line that is switched off costs no string work, and
 * the first call may load the settings asset.
 */
#include "core/singletons/GameLog.h"

#include "core/singletons/GameData.h"
#include "core/singletons/TypeName.h"

#include "engine/core/Log.h"

#include <string>

namespace {
void Show(engine::LogType type, std::string_view message) {
    if (!GameData::Instance().EnableLogs()) return;
    engine::Debug::Write(type, std::string(GameLog::kMessagePrefix) + std::string(message));
}
} // namespace

void GameLog::InitMessage(std::type_index type) {
    // Independent of EnableLogs: registration lines can appear while ordinary messages are off.
    if (!GameData::Instance().InitLogs()) return;
    engine::Debug::Log(std::string(kInitPrefix) + Quellin::Core::Singletons::ShortTypeName(type) +
                       " Initialized!");
}

void GameLog::ShowMessage(std::string_view message) {
    Show(engine::LogType::Info, message);
}
void GameLog::ShowWarning(std::string_view message) {
    Show(engine::LogType::Warning, message);
}
void GameLog::ShowError(std::string_view message) {
    Show(engine::LogType::Error, message);
}
