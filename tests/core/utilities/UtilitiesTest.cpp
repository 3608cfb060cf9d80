// Transform conveniences (the Set / SetOnly pairs, world versus local, Euler read-back),
// list ends and the switch annotation's colour rules.
#include "tests/support/EngineTest.h"

#include "core/utilities/ListUtility.h"
#include "core/utilities/SwitchAttribute.h"
#include "core/utilities/TransformUtility.h"
#include "core/utilities/UI_Utility.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>

using namespace engine;

namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = 1e-4f) {
    // Each component is compared on its own, and a difference of exactly tol still passes. Angles
    // are compared as plain numbers, so 330 and -30 do not match even though they are the same
    // turn. A NaN in either vector fails, because every comparison with NaN is false.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    // Both vectors go into the message, since EXPECT_TRUE on a bare bool would report only that it
    // was false.
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

using Op = void (*)(Transform*, float);
using Read = Vector3 (Transform::*)() const;

// One setter under test. The read getter does two jobs: it fetches the result, and it tells the
// test which property to put back to the start value. The axis indexes a Vector3, so it must be 0,
// 1 or 2, and setOnly is null where the setter has no such partner.
struct PairRow {
    const char* name;
    Op set;
    Op setOnly;
    Read read;
    int axis;
};

// Adds nothing to the engine fixture; it gives these tests a suite name of their own.
class UtilitiesTest : public testsupport::EngineTest {};

// Settings declare their switch annotations as namespace-scope constants, built before main:
// the defaults they fall back on must already be there.
const SwitchAttribute kStaticSwitch;

// Runs every setter through the same two checks. Each row gets a fresh object without a parent, so
// its local and world values agree and one start vector serves both kinds of getter.
TEST_F(UtilitiesTest, SetKeepsTheOtherComponentsAndSetOnlyZeroesThem) {
    const PairRow rows[] = {
        {"LocalPosX", &TransformUtility::SetLocalPosX, &TransformUtility::SetOnlyLocalPosX,
         &Transform::localPosition, 0},
        {"LocalPosY", &TransformUtility::SetLocalPosY, &TransformUtility::SetOnlyLocalPosY,
         &Transform::localPosition, 1},
        {"LocalPosZ", &TransformUtility::SetLocalPosZ, &TransformUtility::SetOnlyLocalPosZ,
         &Transform::localPosition, 2},
        {"GlobalEulerX", &TransformUtility::SetGlobalEulerX, &TransformUtility::SetOnlyGlobalEulerX,
         &Transform::eulerAngles, 0},
        {"GlobalEulerY", &TransformUtility::SetGlobalEulerY, &TransformUtility::SetOnlyGlobalEulerY,
         &Transform::eulerAngles, 1},
        {"GlobalEulerZ", &TransformUtility::SetGlobalEulerZ, &TransformUtility::SetOnlyGlobalEulerZ,
         &Transform::eulerAngles, 2},
        {"LocalEulerX", &TransformUtility::SetLocalEulerX, &TransformUtility::SetOnlyLocalEulerX,
         &Transform::localEulerAngles, 0},
        {"LocalEulerY", &TransformUtility::SetLocalEulerY, &TransformUtility::SetOnlyLocalEulerY,
         &Transform::localEulerAngles, 1},
        {"LocalEulerZ", &TransformUtility::SetLocalEulerZ, &TransformUtility::SetOnlyLocalEulerZ,
         &Transform::localEulerAngles, 2},
        // No SetOnly partner: each must still change its own axis only.
        {"GlobalPosX", &TransformUtility::SetGlobalPosX, nullptr, &Transform::position, 0},
        {"GlobalPosY", &TransformUtility::SetGlobalPosY, nullptr, &Transform::position, 1},
        {"GlobalPosZ", &TransformUtility::SetGlobalPosZ, nullptr, &Transform::position, 2},
        {"LocalScaleX", &TransformUtility::SetLocalScaleX, nullptr, &Transform::localScale, 0},
        {"LocalScaleY", &TransformUtility::SetLocalScaleY, nullptr, &Transform::localScale, 1},
        {"LocalScaleZ", &TransformUtility::SetLocalScaleZ, nullptr, &Transform::localScale, 2},
    };
    // Angles small enough that the Euler read-back gives them unchanged (x stays within ±90).
    const Vector3 start{5, 5, 5};
    for (const PairRow& r : rows) {
        Transform* t = GameObject::Create(r.name)->transform();
        // The value differs from both the start of 5 and from 0, so a component that was kept,
        // written or zeroed can be told apart. For LocalPosY, keep becomes {5, 3, 5} and only
        // becomes {0, 3, 0}.
        const float value = 3.0f;
        Vector3 keep = start, only;
        keep[r.axis] = value;
        only[r.axis] = value;

        // Picks the setter by comparing member pointers. The local setters also prepare the world
        // getters, which works only because the object has no parent. Any getter not named here is
        // treated as an Euler one, so a row that reads another property needs its own branch.
        auto reset = [&] {
            if (r.read == &Transform::localPosition || r.read == &Transform::position)
                t->SetLocalPosition(start);
            else if (r.read == &Transform::localScale)
                t->SetLocalScale(start);
            else
                t->SetLocalEulerAngles(start);
        };
        reset();
        r.set(t, value);
        EXPECT_TRUE(Near((t->*r.read)(), keep)) << "Set" << r.name;
        // Rows without a partner end here; going on would call through a null function pointer.
        if (!r.setOnly) continue;
        // Set has left the tested axis at 3 already. Without a second reset, a SetOnly that zeroed
        // the others but forgot to write its own axis would still pass.
        reset();
        r.setOnly(t, value);
        EXPECT_TRUE(Near((t->*r.read)(), only)) << "SetOnly" << r.name;
    }
}

// The parent is both moved and turned, so local and world axes differ and a setter that mixed up
// the two spaces would give visibly wrong numbers.
TEST_F(UtilitiesTest, GlobalOperationsWorkInSceneSpaceUnderAMovedParent) {
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    Transform* t = GameObject::Create("Child", parent)->transform();
    // Under the quarter turn about y, local {1, 2, 3} becomes the offset {3, 2, -1}, which puts
    // the child at {13, 2, -1} in the world.
    t->SetLocalPosition({1, 2, 3});

    // The parent turns about y only, so world y and local y share a direction: the world position
    // becomes {13, 7, -1} and just the local y changes.
    TransformUtility::SetGlobalPosY(t, 7);
    Vector3 p = t->position();
    EXPECT_NEAR(p.y, 7.0f, 1e-5f);
    EXPECT_TRUE(Near(t->localPosition(), {1, 7, 3})) << "x and z kept in world space";
    TransformUtility::ResetGlobalPos(t);
    EXPECT_TRUE(Near(t->position(), {0, 0, 0}));
    // The world origin lies at {-10, 0, 0} from the parent, and undoing the parent's quarter turn
    // makes that {0, 0, -10}.
    EXPECT_TRUE(Near(t->localPosition(), {0, 0, -10}));

    // The angle given is a world one. The parent already supplies 90 of the 180 degrees, which
    // leaves 90 for the child's local rotation.
    TransformUtility::SetOnlyGlobalEulerY(t, 180);
    EXPECT_TRUE(Near(t->localEulerAngles(), {0, 90, 0}));

    // The far end of a move: the tow hook goes to the other object's x and z at its own height.
    Transform* goal = GameObject::Create("Goal")->transform();
    goal->SetPosition({4, 9, -6});
    t->SetPosition({1, 2, 3});
    // Here y stays at the child's own 2, not the goal's 9, while 4 and -6 come from the goal.
    TransformUtility::SetGlobalPosXZ(t, goal);
    EXPECT_TRUE(Near(t->position(), {4, 2, -6}));
}

// Setting one Euler component goes through a read of all three, so negative angles written earlier
// come back in the range from 0 up to 360.
TEST_F(UtilitiesTest, EulerComponentsKeptAreTheNormalisedReadBack) {
    Transform* t = GameObject::Create("Wheel")->transform();
    // The -30 is read back as 330, and that is the y expected after the z component alone is set.
    t->SetLocalEulerAngles({0, -30, 0});
    TransformUtility::SetLocalEulerZ(t, 45);
    EXPECT_TRUE(Near(t->localEulerAngles(), {0, 330, 45}));
    // The angle just passed in is normalised on reading too: -90 gives 270, with z still at 45.
    TransformUtility::SetLocalEulerY(t, -90);
    EXPECT_TRUE(Near(t->localEulerAngles(), {0, 270, 45}));
    TransformUtility::ResetLocalRot(t);
    EXPECT_TRUE(t->localRotation() == Quaternion::identity());
}

TEST_F(UtilitiesTest, ScaleActiveAndNullTargets) {
    Transform* t = GameObject::Create("Bar")->transform();
    t->SetLocalScale({2, 3, 4});
    TransformUtility::SetLocalScaleY(t, 0.5f);
    EXPECT_TRUE(Near(t->localScale(), {2, 0.5f, 4}));
    // Each size left out counts as 1, so a call with none overwrites the {2, 0.5, 4} from above.
    TransformUtility::SetScale(t);
    EXPECT_TRUE(Near(t->localScale(), {1, 1, 1})) << "no sizes: the same as ResetScale";
    // Only x and y are passed; z takes its default of 1.
    TransformUtility::SetScale(t, 1, 2.19f);
    EXPECT_TRUE(Near(t->localScale(), {1, 2.19f, 1}));
    TransformUtility::ResetScale(t);
    EXPECT_TRUE(Near(t->localScale(), {1, 1, 1}));

    TransformUtility::SetActive(t, false);
    EXPECT_FALSE(t->gameObject()->activeSelf());
    TransformUtility::SetActive(t, true);
    // The object has no parent that could be inactive, so switching itself on is enough to make it
    // active in the hierarchy.
    EXPECT_TRUE(t->gameObject()->activeInHierarchy());

    // No transform: nothing happens (and nothing crashes).
    TransformUtility::SetActive(nullptr, false);
    // These calls carry no expectation; the check is that they return.
    TransformUtility::SetLocalPosX(nullptr, 1);
    TransformUtility::SetOnlyLocalEulerZ(nullptr, 1);
    // Here the target is valid and the null is the second argument, the object that x and z are
    // taken from.
    TransformUtility::SetGlobalPosXZ(t, nullptr);
    TransformUtility::SetScale(nullptr);
}

TEST_F(UtilitiesTest, FirstAndLastGiveTheDefaultForAnEmptyList) {
    std::vector<Ref<Transform>> none;
    EXPECT_FALSE(ListUtility::First(none).IsAssigned());
    EXPECT_FALSE(ListUtility::Last(none).IsAssigned());
    Transform* only = GameObject::Create("Only")->transform();
    // With a single element, both ends must be that same element.
    std::vector<Ref<Transform>> one{Ref<Transform>(only)};
    EXPECT_EQ(ListUtility::First(one).get(), only);
    EXPECT_EQ(ListUtility::Last(one).get(), only);
    std::vector<int> numbers{4, 5, 6};
    EXPECT_EQ(ListUtility::First(numbers), 4);
    EXPECT_EQ(ListUtility::Last(numbers), 6);
    // The default is the element type's own: zero for a number, a null pointer for a pointer, an
    // unassigned Ref for a Ref.
    EXPECT_EQ(ListUtility::Last(std::vector<float>{}), 0.0f);
    EXPECT_EQ(ListUtility::First(std::vector<GameObject*>{}), nullptr);
}

TEST_F(UtilitiesTest, UiElementsSwitchTheirObjectsAndImagesTakeANewAlpha) {
    auto* image = GameObject::Create("Image")->AddComponent<Image>();
    auto* button = GameObject::Create("Button")->AddComponent<Button>();
    auto* text = GameObject::Create("Text")->AddComponent<Text>();
    auto* sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    // The helper is given the component, but the switch is made on the object that owns it, which
    // is what the checks below read.
    UI_Utility::SetActive(image, false);
    UI_Utility::SetActive(button, false);
    UI_Utility::SetActive(text, false);
    UI_Utility::SetActive(sprite, false);
    EXPECT_FALSE(image->gameObject()->activeSelf());
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_FALSE(text->gameObject()->activeSelf());
    EXPECT_FALSE(sprite->gameObject()->activeSelf());
    UI_Utility::SetActive(sprite, true);
    EXPECT_TRUE(sprite->gameObject()->activeInHierarchy());

    // Red, green and blue all differ, so the comparison also shows that they stay in place while
    // alpha goes from 1 to 0.5.
    image->color = Color(1, 0.2f, 0.4f, 1);
    UI_Utility::SetAlpha(image, 0.5f);
    EXPECT_EQ(image->color, Color(1, 0.2f, 0.4f, 0.5f));
    // The cast gives the null pointer a type, so the call means the Image form whatever other
    // types SetAlpha takes.
    UI_Utility::SetAlpha(static_cast<Image*>(nullptr), 0.5f);
}

// Needs no engine, hence the plain TEST. Colours are strings compared character by character, so a
// different spelling of the same colour would fail.
TEST(SwitchAttributeTest, ColoursFollowTheirFallbackRules) {
    const std::string lilac = "@new Color(0.8f, 0.8f, 0.9f)", black = "@new Color(0f, 0f, 0f)";
    EXPECT_EQ(SwitchAttribute::DefaultBackgroundColorOn, lilac);
    EXPECT_EQ(SwitchAttribute::DefaultBackgroundColorOff, black);
    EXPECT_EQ(SwitchAttribute::DefaultSwitchColorOn, black);
    // The knob defaults are the background defaults crossed over: the off knob has the on
    // background's colour, and the on knob the off background's.
    EXPECT_EQ(SwitchAttribute::DefaultSwitchColorOff, SwitchAttribute::DefaultBackgroundColorOn);
    // This object was built during static initialisation. Defaults that were themselves built at
    // run time in another source file might not have been ready by then.
    EXPECT_EQ(kStaticSwitch.BackgroundColorOn, lilac);
    EXPECT_EQ(kStaticSwitch.SwitchColorOn, black);

    SwitchAttribute plain;
    EXPECT_EQ(plain.BackgroundColorOn, lilac);
    EXPECT_EQ(plain.BackgroundColorOff, black);
    EXPECT_EQ(plain.SwitchColorOn, black);
    EXPECT_EQ(plain.SwitchColorOff, lilac);
    EXPECT_TRUE(plain.Rounded);
    EXPECT_EQ(plain.Alignment, SwitchAlignment::Left);

    // Only the off background given: the on knob takes it; the rest keep their defaults.
    const std::string red = "@new Color(1f, 0f, 0f)";
    // The first argument is the on background, left out here, and the second is the off
    // background. Since each knob follows the opposite background, red reaches the on knob, while
    // the off knob follows the lilac default.
    SwitchAttribute offOnly(std::nullopt, red);
    EXPECT_EQ(offOnly.SwitchColorOn, red);
    EXPECT_EQ(offOnly.BackgroundColorOff, red);
    EXPECT_EQ(offOnly.BackgroundColorOn, lilac);
    EXPECT_EQ(offOnly.SwitchColorOff, lilac);
    EXPECT_EQ(offOnly.Alignment, SwitchAlignment::Left);

    // Knob colours given win; the first form sets the alignment and rounding.
    const std::string green = "@new Color(0f, 1f, 0f)", blue = "@new Color(0f, 0f, 1f)";
    // After the alignment come the on and off backgrounds, the on and off knobs, and the rounding.
    // Blue is given for the on knob and beats the green off background; the off knob is left out
    // and falls back to the red on background.
    SwitchAttribute full(SwitchAlignment::Center, red, green, blue, std::nullopt, false);
    EXPECT_EQ(full.Alignment, SwitchAlignment::Center);
    EXPECT_FALSE(full.Rounded);
    EXPECT_EQ(full.SwitchColorOn, blue);
    EXPECT_EQ(full.SwitchColorOff, red) << "the on background as passed in";
    // Pins the numeric values, in which Right comes before Center, so reordering the enumerators
    // fails here.
    EXPECT_EQ(int(SwitchAlignment::Right), 1);
    EXPECT_EQ(int(SwitchAlignment::Center), 2);
}

} // namespace
