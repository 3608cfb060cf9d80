// GameData: the game's log settings asset (resources/GameData.json). Both switches default to
// on when the asset is absent.
#pragma once

#include "core/singletons/SingletonScriptableObject.h"

class SaveData;

class GameData final : public Quellin::Core::Singletons::SingletonScriptableObject<GameData> {
public:
    GameData() = default;

    /// Log a line each time a singleton manager initialises.
    bool InitLogs() const { return _initializeLogs; }
    /// Let GameLog::ShowMessage, ShowWarning and ShowError through.
    bool EnableLogs() const { return _enableLogs; }
    /// For inspection: the live save record while the game is running and the record has been
    /// loaded, else nullptr.
    const SaveData* saveData() const;

    // Asset fields.
    bool _initializeLogs = true;
    bool _enableLogs = true;
};
