// RegisterGameTypes: registers every component, record and enum of the game's folders (core/,
// game/, vehicles/, world/) with the type registry, in the order their fields need (a folder
// after the folders whose types it refers to). The engine's own types come first, from the
// engine modules' registration functions.
#pragma once

void RegisterGameTypes();
