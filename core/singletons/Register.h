// Registers the singleton layer's components and records with the type registry:
// SingletonBase (_initInAwake, _dontDestroyOnLoad), the record Singleton (_singletonBase,
// _initialize), Initializer (_singletons), GameManager, and the asset record GameData
// (_initializeLogs, _enableLogs). Call once at start-up after the engine's own registrations
// (the app and test fixtures do).
#pragma once

void RegisterSingletonTypes();
