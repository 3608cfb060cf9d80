/*
 * Logs one line from each pool hook and changes no state.
 */
#include "core/pool/Character.h"

#include "engine/core/Log.h"

void Character::Init() {
    engine::Debug::Log("Init");
}

void Character::Spawn() {
    engine::Debug::Log("Spawn");
}

void Character::Reset() {
    engine::Debug::Log("Reset");
}
