// GameLog: the game's log channel. Registration lines are gated by GameData's InitLogs, the
// three Show operations by its EnableLogs. The markup is the console's rich text.
#pragma once

#include <string_view>
#include <typeindex>

class GameLog {
public:
    static constexpr const char* kInitPrefix = "<b><color=#00be0e>Game Log : </color></b>";
    static constexpr const char* kMessagePrefix = "<b><color=#22a7f0>Game Log : </color></b>";

    /// Logs "<prefix>T Initialized!" at info level when GameData's InitLogs is on.
    template <class T> static void InitMessage() { InitMessage(typeid(T)); }
    static void InitMessage(std::type_index type);

    /// message at info, warning or error level, when GameData's EnableLogs is on.
    static void ShowMessage(std::string_view message);
    static void ShowWarning(std::string_view message);
    static void ShowError(std::string_view message);
};
