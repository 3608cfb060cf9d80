/*
 * Registers ToolkitSample as a MonoBehaviour component, with its fields and the methods that can
 * be reached by name. The method names are plain strings, so renaming a method in C++ does not
 * change the name it is registered under; that has to be edited here.
 */
#include "core/samples/Register.h"

#include "core/samples/ToolkitSample.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

void RegisterSampleTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Component<ToolkitSample, engine::MonoBehaviour>("ToolkitSample")
        .CC_FIELD(ToolkitSample, characterPool)
        .CC_FIELD(ToolkitSample, spreadMetres)
        .CC_FIELD(ToolkitSample, coinsPerPress)
        .CC_FIELD(ToolkitSample, roomA)
        .CC_FIELD(ToolkitSample, roomB)
        .CC_FIELD(ToolkitSample, statusText)
        .Method("SpawnCharacter", &ToolkitSample::SpawnCharacter)
        .Method("ReturnCharacters", &ToolkitSample::ReturnCharacters)
        .Method("FadeRooms", &ToolkitSample::FadeRooms)
        .Method("AddCoins", &ToolkitSample::AddCoins)
        .Method("Vibrate", &ToolkitSample::Vibrate);
}
