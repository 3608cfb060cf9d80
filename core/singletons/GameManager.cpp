/*
 * Registers first, so a duplicate on another object returns before changing the global frame
 * settings.
 */
#include "core/singletons/GameManager.h"

#include "engine/core/Application.h"

void GameManager::Init() {
    Singleton::Init();
    if (InstanceNotSelf()) return;
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    engine::QualitySettings::SetVSyncCount(1);
}
