// The stored names and values of every enumeration the game registers. Scenes, templates and
// settings records store enum values by name, so a renamed, dropped or renumbered enumerator
// breaks shipped content: this table is what they were written against. An enum added to the
// registry is added here too (a failure prints the registry's current table).
#include "app/GameModules.h"
#include "core/settings/AudioManager.h"
#include "core/settings/HapticFeedback.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShadowCastingMode.h"
#include "engine/render/TextMeshLabel.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePoint.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/levels/Controller.h"
#include "game/levels/SteeringDirection.h"
#include "vehicles/guidance/PositionDirection.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Table = std::map<std::string, std::vector<std::pair<std::string, int>>>;

// clang-format off
const Table kExpected = {
    {"CameraClearFlags", {{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}}},
    {"CanvasRenderMode", {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}}},
    {"Controller", {{"Steering", 0}, {"Joystick", 1}}},
    {"Ease", {{"Linear", 0}, {"InSine", 1}, {"OutSine", 2}, {"InOutSine", 3}, {"InQuad", 4}, {"OutQuad", 5}, {"InOutQuad", 6}, {"InCubic", 7}, {"OutCubic", 8}, {"InOutCubic", 9}, {"InQuart", 10}, {"OutQuart", 11}, {"InOutQuart", 12}, {"InQuint", 13}, {"OutQuint", 14}, {"InOutQuint", 15}, {"InExpo", 16}, {"OutExpo", 17}, {"InOutExpo", 18}, {"InCirc", 19}, {"OutCirc", 20}, {"InOutCirc", 21}, {"InElastic", 22}, {"OutElastic", 23}, {"InOutElastic", 24}, {"InBack", 25}, {"OutBack", 26}, {"InOutBack", 27}, {"InBounce", 28}, {"OutBounce", 29}, {"InOutBounce", 30}}},
    {"EventTriggerType", {{"PointerEnter", 0}, {"PointerExit", 1}, {"PointerDown", 2}, {"PointerUp", 3}, {"PointerClick", 4}, {"Drag", 5}, {"Drop", 6}, {"Scroll", 7}, {"UpdateSelected", 8}, {"Select", 9}, {"Deselect", 10}, {"Move", 11}, {"InitializePotentialDrag", 12}, {"BeginDrag", 13}, {"EndDrag", 14}, {"Submit", 15}, {"Cancel", 16}}},
    {"FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}}},
    {"FontStyle", {{"Normal", 0}, {"Bold", 1}}},
    {"HapticStyle", {{"Heavy", 0}, {"Medium", 1}, {"Light", 2}, {"Rigid", 3}, {"Soft", 4}}},
    {"ForceMode", {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}}},
    {"HorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}}},
    {"ImageType", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}}},
    {"KeyCode", {{"None", 0}, {"Backspace", 8}, {"Tab", 9}, {"Return", 13}, {"Escape", 27}, {"Space", 32}, {"Alpha0", 48}, {"Alpha1", 49}, {"Alpha2", 50}, {"Alpha3", 51}, {"Alpha4", 52}, {"Alpha5", 53}, {"Alpha6", 54}, {"Alpha7", 55}, {"Alpha8", 56}, {"Alpha9", 57}, {"BackQuote", 96}, {"A", 97}, {"B", 98}, {"C", 99}, {"D", 100}, {"E", 101}, {"F", 102}, {"G", 103}, {"H", 104}, {"I", 105}, {"J", 106}, {"K", 107}, {"L", 108}, {"M", 109}, {"N", 110}, {"O", 111}, {"P", 112}, {"Q", 113}, {"R", 114}, {"S", 115}, {"T", 116}, {"U", 117}, {"V", 118}, {"W", 119}, {"X", 120}, {"Y", 121}, {"Z", 122}, {"Delete", 127}, {"UpArrow", 273}, {"DownArrow", 274}, {"RightArrow", 275}, {"LeftArrow", 276}, {"F1", 282}, {"F2", 283}, {"F3", 284}, {"F4", 285}, {"F5", 286}, {"F6", 287}, {"F7", 288}, {"F8", 289}, {"F9", 290}, {"F10", 291}, {"F11", 292}, {"F12", 293}, {"RightShift", 303}, {"LeftShift", 304}, {"RightControl", 305}, {"LeftControl", 306}, {"RightAlt", 307}, {"LeftAlt", 308}, {"Mouse0", 323}, {"Mouse1", 324}, {"Mouse2", 325}, {"JoystickButton0", 330}, {"JoystickButton1", 331}, {"JoystickButton2", 332}, {"JoystickButton3", 333}, {"JoystickButton4", 334}, {"JoystickButton5", 335}, {"JoystickButton6", 336}, {"JoystickButton7", 337}, {"JoystickButton8", 338}, {"JoystickButton9", 339}}},
    {"PositionDirection", {{"X", 0}, {"Y", 1}, {"Z", 2}}},
    {"ShadowCastingMode", {{"Off", 0}, {"On", 1}, {"TwoSided", 2}, {"ShadowsOnly", 3}}},
    {"LightType", {{"Spot", 0}, {"Directional", 1}, {"Point", 2}}},
    {"LoopType", {{"Restart", 0}, {"Yoyo", 1}}},
    {"OutlineMode", {{"OutlineAll", 0}, {"OutlineVisible", 1}}},
    {"ParticleSystemShapeType", {{"Cone", 0}, {"Sphere", 1}, {"Point", 2}}},
    {"ParticleSystemSimulationSpace", {{"Local", 0}, {"World", 1}}},
    {"PrimitiveType", {{"Sphere", 0}, {"Capsule", 1}, {"Cylinder", 2}, {"Cube", 3}, {"Plane", 4}, {"Quad", 5}}},
    {"RenderMode", {{"Opaque", 0}, {"Transparent", 1}, {"Additive", 2}}},
    {"RigidbodyConstraints", {{"None", 0}, {"FreezePositionX", 2}, {"FreezePositionY", 4}, {"FreezePositionZ", 8}, {"FreezeRotationX", 16}, {"FreezeRotationY", 32}, {"FreezeRotationZ", 64}, {"FreezePosition", 14}, {"FreezeRotation", 112}, {"FreezeAll", 126}}},
    {"RigidbodyType2D", {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}}},
    {"ScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}}},
    {"SFX", {{"Click", 0}, {"Spawn", 1}, {"GameStart", 2}, {"GameWin", 3}, {"GameLose", 4}}},
    {"ScreenMatchMode", {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}}},
    {"Slider.Direction", {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}}},
    {"SplinePointType", {{"SmoothMirrored", 0}, {"SmoothFree", 1}, {"Broken", 2}}},
    {"SplineSpace", {{"World", 0}, {"Local", 1}}},
    {"SplineType", {{"CatmullRom", 0}, {"Bezier", 1}, {"Linear", 2}}},
    {"SplineWrapMode", {{"Default", 0}, {"Loop", 1}, {"PingPong", 2}}},
    {"SteeringDirection", {{"XAxis", 0}, {"YAxis", 1}, {"ZAxis", 2}, {"XInverse", 3}, {"YInverse", 4}, {"ZInverse", 5}}},
    {"TextAlignment", {{"Left", 0}, {"Center", 1}, {"Right", 2}}},
    {"TextAnchor", {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}}},
    {"Transition", {{"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2}, {"Animation", 3}}},
    {"TweenAnimationType", {{"Move", 0}, {"LocalMove", 1}, {"Rotate", 2}, {"LocalRotate", 3}, {"Scale", 4}, {"Fade", 5}, {"AnchorPos", 6}}},
    {"VerticalWrapMode", {{"Truncate", 0}, {"Overflow", 1}}},
};
// clang-format on

std::string Print(const Table& t) {
    // Builds the text in the same layout as the rows of kExpected, so that it can be pasted over
    // them. An enum LoopType with Restart 0 and Yoyo 1 becomes {"LoopType", {{"Restart", 0},
    // {"Yoyo", 1}}}, on a line of its own. Names go out unescaped, which suits identifiers and the
    // dot in Slider.Direction.
    std::string out;
    // The map walks its keys in byte order, capitals before small letters, so SFX comes out ahead
    // of ScaleMode although kExpected writes it after. The order of the rows has no meaning; the
    // order inside a row does.
    for (auto& [name, values] : t) {
        out += "    {\"" + name + "\", {";
        // The separator goes in front of each pair but the first, so no comma trails. The explicit
        // std::string is needed because two plain literals cannot be joined with +.
        for (size_t i = 0; i < values.size(); ++i)
            out += (i ? ", " : "") + std::string("{\"") + values[i].first + "\", " +
                   std::to_string(values[i].second) + "}";
        out += "}},\n";
    }
    return out;
}

// Compares the registry with kExpected in both directions: first each expected enum must be
// registered with an equal table, then each registered enum must be expected. One direction alone
// would miss either a dropped enum or a new one.
TEST(EnumTables, EveryRegisteredEnumKeepsItsStoredNamesAndValues) {
    // Both tests register for themselves, so each can run alone under a filter. When they share a
    // process the second call meets a filled registry, so registering again must not add a second
    // entry for an enum, or the count check in the other test would fail.
    cockpit::RegisterAllTypes();
    Table actual;
    // Keyed by the stored name, not the C++ type name: the nested Slider::Direction is expected as
    // "Slider.Direction". Two enums registered under one name would collapse here into the later
    // one.
    for (const engine::EnumInfo* e : engine::TypeRegistry::Instance().Enums())
        actual[e->name] = e->values;
    for (auto& [name, values] : kExpected) {
        SCOPED_TRACE(name);
        auto it = actual.find(name);
        // Has to be the fatal form: it leaves the test at once, before the next line would
        // dereference end().
        ASSERT_NE(it, actual.end()) << "no longer registered";
        // Vector equality covers length, order, names and numbers, so moving an enumerator fails
        // even if its value stays. RigidbodyConstraints shows that the order is not by value:
        // FreezePosition, 14 = 2 + 4 + 8, stands after FreezeRotationZ, 64.
        EXPECT_EQ(it->second, values);
    }
    // Non-fatal, so one run names all the unexpected enums.
    for (auto& [name, values] : actual)
        EXPECT_TRUE(kExpected.count(name)) << name << " is registered but not in the expected table";
    // Runs after both loops and prints what the registry holds, not what was expected; a passing
    // run stays quiet.
    if (HasFailure()) std::printf("The registry's enum tables:\n%s", Print(actual).c_str());
}

// Each enum declared from one list is registered with its whole table: every enumerator has
// its stored name (none left out by a list written separately at the registration).
template <engine::NamedEnum... E> size_t ExpectRegisteredWithEveryEnumerator() {
    // Looks up each enum of the pack by its C++ type and compares the registered table with the
    // enum's own name list. Returns how many types were named, whether or not their checks passed.
    auto& r = engine::TypeRegistry::Instance();
    // A lambda because the ASSERT macros need a function returning void, and the enclosing one
    // returns size_t. A fatal failure therefore leaves only this call, and the fold goes on to the
    // next enum. The second argument serves only to deduce T; its value is unused.
    auto check = []<class T>(const engine::EnumInfo* info, T) {
        // Must come before the trace below, which reads info->name. With no info there is no
        // stored name to report, hence the typeid name.
        ASSERT_NE(info, nullptr) << typeid(T).name() << " is not registered";
        SCOPED_TRACE(info->name);
        // Called unqualified with a value of T, so argument-dependent lookup can find the overload
        // declared beside each enum.
        const auto names = EnumNames(T{});
        // Equal sizes are required before the loop, which uses one index for both lists.
        ASSERT_EQ(info->values.size(), names.size());
        // Compares by position, so the registration must keep the order of the enum's list as well
        // as its contents.
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(info->values[i].first, names[i].name);
            EXPECT_EQ(info->values[i].second, static_cast<int>(names[i].value));
        }
    };
    (check(r.FindEnum(typeid(E)), E{}), ...);
    // Counts the types in the pack as written, so an enum named twice would count twice and upset
    // the caller's total.
    return sizeof...(E);
}

// Checks the registrations against the enums' own lists rather than the stored table, so an
// enumerator added to a list but left out of the registration fails here.
TEST(EnumTables, ListDeclaredEnumsAreRegisteredWithEveryEnumerator) {
    using namespace engine;
    cockpit::RegisterAllTypes();
    // A newly registered enum must join this list as well as kExpected: both hold 37 enums, and a
    // 38th registered without being named here makes the size comparison below fail, 38 against
    // 37.
    size_t listed = ExpectRegisteredWithEveryEnumerator<
        KeyCode, ForceMode, RigidbodyConstraints, LightType, CameraClearFlags, RenderMode, PrimitiveType,
        ParticleSystemSimulationSpace, ParticleSystemShapeType, TextAlignment, OutlineMode, FontStyle,
        TextAnchor, SplineType, SplineSpace, SplinePointType, SplineWrapMode, LoopType, TweenAnimationType,
        Ease, CanvasRenderMode, ScaleMode, ScreenMatchMode, ImageType, FillMethod, HorizontalWrapMode,
        VerticalWrapMode, SelectableTransition, Slider::Direction, EventTriggerType, RigidbodyType2D,
        Controller, SteeringDirection, PositionDirection, ShadowCastingMode, SFX, HapticStyle>();
    // Every registered enum is one of these.
    EXPECT_EQ(TypeRegistry::Instance().Enums().size(), listed);
}

} // namespace
