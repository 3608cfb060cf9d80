/*
 * Hands out the save record for inspection only while the game plays.
 */
#include "core/singletons/GameData.h"

#include "core/save/SaveData.h"

#include "engine/core/Application.h"

const SaveData* GameData::saveData() const {
    return engine::Application::isPlaying() ? SaveData::Peek() : nullptr;
}
