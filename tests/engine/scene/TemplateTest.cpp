// Templates: every field kind through a file, the JSON written back, nested templates with
// overrides and references into them, event calls, wake-up order and cloning live objects.
#include "tests/engine/scene/SceneTestTypes.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

#include <gmock/gmock.h>

namespace scenetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// There is no shared content: each test writes the resources it loads or builds its objects by
// hand.
class TemplateTest : public SceneTest {};

// One object tree that uses every field kind, with references between its objects.
const char* kEveryKind = R"({
    "id": 1,
    "name": "Rig",
    "tag": "Player",
    "layer": "UI",
    "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
    "components": [{
        "type": "Probe",
        "fields": {
            "flag": true, "count": -7, "speed": 2, "precise": 0.125, "label": "a \"quoted\"\nline",
            "mode": "Joystick", "v2": [1, 2], "v3": [1.5, -2, 3], "v4": [1, 2, 3, 4],
            "rot": [90, 0, 0], "tint": "#FF000080", "area": [1, 2, 30, 40], "mask": ["Default", "UI"],
            "target": {"ref": 2}, "anchor": {"ref": 3}, "peer": {"ref": 3, "component": "Probe"},
            "spawn": "Props/Cone", "icon": "Icons/Star",
            "weights": [0.5, 1, 2.25], "items": [{"ref": 2}, null, {"ref": 1}],
            "wheels": [{"name": "FL", "offset": [-1, 0, 1], "tuning": {"gain": 3}}, {"name": "FR"}],
            "tuning": {"steps": 9, "table": [1, 2, 3]},
            "onFire": [{"target": {"ref": 3}, "component": "Probe", "method": "SetCount", "arg": 4}]
        }
    }, {"type": "Marker", "enabled": false, "fields": {"value": 5}}],
    "children": [
        {"id": 2, "name": "Child", "active": false},
        {"id": 3, "name": "Other", "components": [{"type": "Probe", "fields": {"tint": [0, 1, 0]}}]}
    ]
})";

// Runs the tree from file to objects, to text, and to objects again. The first half checks each
// value against the file; the second compares the two texts and then checks that the references
// stay inside the second copy.
TEST_F(TemplateTest, EveryFieldKindLoadsAndWritesBackTheSameTree) {
    // Rig names this template in its spawn field, so it is written before Rig is loaded.
    WriteResource("Props/Cone", R"({"name": "Cone"})");
    WriteResource("Rigs/Rig", kEveryKind);
    auto tmpl = Resources::Load("Rigs/Rig");
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(tmpl, Resources::Load("Rigs/Rig")) << "loads are cached";
    // Rig, Child and Other make three. Cone is only referred to as an asset and does not count as
    // part of the tree.
    EXPECT_EQ(tmpl->objectCount(), 3);

    GameObject* rig = Instantiate(tmpl);
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->name(), "Rig(Clone)");
    EXPECT_EQ(rig->tag(), "Player");
    // "UI" is layer 5, the same number that gives bit 5 in the mask checked below.
    EXPECT_EQ(rig->layer(), 5);
    EXPECT_EQ(rig->transform()->localPosition(), Vector3(1, 2, 3));
    // The angle has been through a quaternion, so it is compared with a tolerance.
    EXPECT_NEAR(rig->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(rig->transform()->localScale(), Vector3(2, 2, 2));
    // Find also returns inactive children; Child is switched off in the file.
    GameObject* child = rig->transform()->Find("Child")->gameObject();
    GameObject* other = rig->transform()->Find("Other")->gameObject();
    EXPECT_FALSE(child->activeSelf());

    auto* p = rig->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_EQ(p->speed, 2.0f) << "integers are fine for floats";
    EXPECT_EQ(p->precise, 0.125);
    EXPECT_EQ(p->label, "a \"quoted\"\nline");
    EXPECT_EQ(p->mode, Mode::Joystick);
    EXPECT_EQ(p->v2, Vector2(1, 2));
    EXPECT_EQ(p->v3, Vector3(1.5f, -2, 3));
    EXPECT_EQ(p->v4, Vector4(1, 2, 3, 4));
    EXPECT_EQ(p->rot, Quaternion::Euler(90, 0, 0));
    EXPECT_NEAR(p->tint.r, 1.0f, 1e-6f);
    // In "#FF000080" the last pair is alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(p->area.width, 30.0f);
    // Layer names become bits: Default is bit 0 and UI is bit 5, so the mask is 1 + 32 = 33.
    EXPECT_EQ(p->mask.value, (1 << 0) | (1 << 5));
    EXPECT_EQ(p->target.get(), child);
    // One id can stand for different things by field type: a Transform field takes the transform
    // of object 3, while the peer field also names the component it wants.
    EXPECT_EQ(p->anchor.get(), other->transform());
    EXPECT_EQ(p->peer.get(), other->GetComponent<Probe>());
    ASSERT_TRUE(p->spawn);
    EXPECT_EQ(p->spawn->rootName(), "Cone");
    ASSERT_TRUE(p->icon);
    EXPECT_EQ(p->icon->path, "Icons/Star");
    EXPECT_THAT(p->weights, ElementsAre(0.5f, 1.0f, 2.25f));
    // The null entry keeps its place, so the list has three items with the middle one unassigned.
    // The last item refers back to the root that owns the list.
    ASSERT_EQ(p->items.size(), 3u);
    EXPECT_EQ(p->items[0].get(), child);
    EXPECT_FALSE(p->items[1].IsAssigned());
    EXPECT_EQ(p->items[2].get(), rig);
    ASSERT_EQ(p->wheels.size(), 2u);
    EXPECT_EQ(p->wheels[0].offset, Vector3(-1, 0, 1));
    EXPECT_EQ(p->wheels[0].tuning.gain, 3.0f);
    EXPECT_EQ(p->wheels[0].tuning.steps, 2) << "record fields not given keep their defaults";
    EXPECT_EQ(p->wheels[1].name, "FR");
    EXPECT_EQ(p->tuning.steps, 9);
    EXPECT_EQ(p->tuning.gain, 1.0f);
    EXPECT_THAT(p->tuning.table, ElementsAre(1, 2, 3));
    ASSERT_EQ(p->onFire.GetPersistentEventCount(), 1);
    // A colour given as three numbers gets alpha 1.
    EXPECT_EQ(other->GetComponent<Probe>()->tint, Color(0, 1, 0, 1));
    auto* marker = rig->GetComponent<Marker>();
    EXPECT_FALSE(marker->enabled());
    EXPECT_EQ(marker->value, 5);
    EXPECT_TRUE(p->targetAtAwake) << "fields and references are set before Awake";

    // Written back and read again, the copy is the same tree with references into itself.
    std::string text = ObjectToJson(*rig);
    EXPECT_THAT(text, HasSubstr("\"spawn\": \"Props/Cone\""));
    // The peer is written as a reference object, not as a bare value.
    EXPECT_THAT(text, HasSubstr("\"peer\": {\n"));
    std::string error;
    auto again = Template::Parse(text, "written copy", error);
    ASSERT_TRUE(again) << error;
    GameObject* rig2 = Instantiate(again);
    std::string text2 = ObjectToJson(*rig2);
    // Instantiating the written copy adds a second suffix to the root's name. The 17 characters of
    // "Rig(Clone)(Clone)" are cut back to "Rig(Clone)", after which the two texts must match
    // exactly.
    EXPECT_EQ(text2.replace(text2.find("Rig(Clone)(Clone)"), 17, "Rig(Clone)"), text);
    auto* p2 = rig2->GetComponent<Probe>();
    EXPECT_EQ(p2->target.get(), rig2->transform()->Find("Child")->gameObject());
    EXPECT_EQ(p2->peer.get(), rig2->transform()->Find("Other")->GetComponent<Probe>());
    // The call sets count to 4 on object 3 of the tree it belongs to. The second copy's Other gets
    // it, and the first copy's Other stays at 0.
    p2->onFire.Invoke();
    EXPECT_EQ(rig2->transform()->Find("Other")->GetComponent<Probe>()->count, 4);
    EXPECT_EQ(other->GetComponent<Probe>()->count, 0) << "the copy's calls reach the copy";
}

TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndReferencesIntoThem) {
    // A wheel whose hub refers to the wheel's root; a truck of two wheels whose probe refers
    // into the front one; a level that holds a truck and overrides deep inside it.
    WriteResource("Parts/Wheel", R"({
        "id": 1, "name": "Wheel",
        "children": [{"id": 2, "name": "Hub", "components": [
            {"type": "Probe", "fields": {"count": 1, "target": {"ref": 1}, "tuning": {"gain": 2, "steps": 7}}},
            {"type": "Marker"}, {"type": "Marker", "fields": {"value": 2}}]}]
    })");
    // Ids belong to their own file: 1 is the wheel's root in one and the truck in the other. To
    // reach inside a nested template, a reference names the nested object by id and then walks
    // down by path, so ref 10 with path "Hub" is the front wheel's hub.
    WriteResource("Vehicles/Truck", R"({
        "id": 1, "name": "Truck",
        "components": [{"type": "Probe", "fields": {
            "peer": {"ref": 10, "path": "Hub", "component": "Probe"},
            "target": {"ref": 11},
            "anchor": {"ref": 10, "path": "Hub"}}}],
        "children": [
            {"id": 10, "template": "Parts/Wheel", "name": "FrontWheel",
             "transform": {"position": [0, 0, 2]},
             "overrides": [{"path": "Hub", "component": "Probe", "fields": {"count": 5}}]},
            {"id": 11, "template": "Parts/Wheel", "name": "RearWheel", "transform": {"position": [0, 0, -2]}}
        ]
    })");
    // Overrides may go through several levels of nesting, and "index": 1 picks the second Marker
    // on the hub. The override that renames the rear hub finds it by its old name, while the
    // level's peer reference uses the new one, "RearHub".
    WriteResource("Levels/Level_1", R"({
        "id": 1, "name": "Level_1",
        "components": [{"type": "Probe", "fields": {
            "anchor": {"ref": 2, "path": "FrontWheel/Hub"},
            "peer": {"ref": 2, "path": "RearWheel/RearHub", "component": "Probe"}}},
            {"type": "Marker", "fields": {"value": 0}}],
        "children": [{
            "id": 2, "template": "Vehicles/Truck", "name": "PlayerTruck", "tag": "Player",
            "transform": {"position": [10, 0, 0]},
            "overrides": [
                {"path": "FrontWheel/Hub", "component": "Probe", "fields": {"count": 9, "tuning": {"gain": 3}}},
                {"path": "FrontWheel/Hub", "component": "Marker", "index": 1, "fields": {"value": 8}},
                {"path": "RearWheel", "active": false, "transform": {"position": [0, 1, -3]}},
                {"path": "RearWheel/Hub", "name": "RearHub"}
            ],
            "components": [{"type": "Marker", "fields": {"value": 3}}],
            "children": [{"id": 3, "name": "Extra"}]
        }]
    })");
    auto level = Resources::Load("Levels/Level_1");
    ASSERT_TRUE(level);
    GameObject* root = Instantiate(level);
    ASSERT_NE(root, nullptr);

    Transform* truck = root->transform()->Find("PlayerTruck");
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->gameObject()->tag(), "Player");
    EXPECT_EQ(truck->localPosition(), Vector3(10, 0, 0));
    Transform* frontHub = truck->Find("FrontWheel/Hub");
    Transform* rear = truck->Find("RearWheel");
    Transform* rearHub = truck->Find("RearWheel/RearHub");
    // Checked together before the lines below dereference them.
    ASSERT_TRUE(frontHub && rear && rearHub);
    // The truck's own wheels take indices 0 and 1, so the child added by the level is at 2.
    EXPECT_EQ(truck->GetChild(2)->name(), "Extra") << "added children come after the template's";
    // Truck has no Marker of its own; this one was added by the level next to the nested template.
    EXPECT_EQ(truck->gameObject()->GetComponent<Marker>()->value, 3);

    auto* front = frontHub->GetComponent<Probe>();
    auto* back = rearHub->GetComponent<Probe>();
    // The value passes through three files: 1 in Wheel, 5 in Truck, 9 in Level_1.
    EXPECT_EQ(front->count, 9) << "the outermost override wins";
    EXPECT_EQ(front->tuning.gain, 3.0f);
    // Wheel sets gain 2 and steps 7, and the level overrides only gain. Replacing the whole record
    // would have put steps back to its default of 2.
    EXPECT_EQ(front->tuning.steps, 7) << "a record override merges field by field";
    // The rear wheel comes from the same template but has no count override, so it keeps Wheel's
    // 1. Overrides belong to one nested copy and do not reach the shared template.
    EXPECT_EQ(back->count, 1);
    // Components of one type keep their file order. The first Marker still has its default 0, and
    // the second went from Wheel's 2 to the level's 8.
    EXPECT_EQ(frontHub->gameObject()->GetComponents<Marker>()[1]->value, 8);
    EXPECT_EQ(frontHub->gameObject()->GetComponents<Marker>()[0]->value, 0);
    EXPECT_FALSE(rear->gameObject()->activeSelf());
    // Truck placed this wheel at (0, 0, -2); the level's position replaces that one.
    EXPECT_EQ(rear->localPosition(), Vector3(0, 1, -3));

    // References inside each copy point at that copy.
    EXPECT_EQ(front->target.get(), frontHub->parent()->gameObject());
    EXPECT_EQ(back->target.get(), rear->gameObject());
    auto* truckProbe = truck->GetComponent<Probe>();
    EXPECT_EQ(truckProbe->peer.get(), front);
    EXPECT_EQ(truckProbe->target.get(), rear->gameObject());
    EXPECT_EQ(truckProbe->anchor.get(), frontHub);
    auto* levelProbe = root->GetComponent<Probe>();
    EXPECT_EQ(levelProbe->anchor.get(), frontHub);
    EXPECT_EQ(levelProbe->peer.get(), back) << "paths follow overridden names";

    // A second copy is independent of the first.
    GameObject* second = Instantiate(level);
    // The second copy's anchor leads to its own front hub, and that hub carries the overridden
    // count 9 as well.
    EXPECT_NE(second->GetComponent<Probe>()->anchor.get(), frontHub);
    EXPECT_EQ(second->GetComponent<Probe>()->anchor->gameObject()->GetComponent<Probe>()->count, 9);
}

TEST_F(TemplateTest, ATemplateMayReferToItselfAsAnAsset) {
    // A spawner that spawns more of its own kind: an asset reference, not containment.
    WriteResource(
        "Props/Spawner",
        R"({"name": "Spawner", "components": [{"type": "Probe", "fields": {"spawn": "Props/Spawner"}}]})");
    // While this file is being loaded, its spawn field names the same file. The load has to end
    // with that field pointing at this very template and not go on loading without end.
    auto tmpl = Resources::Load("Props/Spawner");
    ASSERT_TRUE(tmpl);
    GameObject* a = Instantiate(tmpl);
    auto* p = a->GetComponent<Probe>();
    EXPECT_EQ(p->spawn, tmpl);
    // Spawning makes one object and leaves its spawn field as a reference, so each further spawner
    // needs its own call.
    GameObject* b = Instantiate(p->spawn);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetComponent<Probe>()->spawn, tmpl);
}

TEST_F(TemplateTest, EventCallsRunInOrderWithEachArgumentKind) {
    // The first call names no component and so goes to the GameObject itself. SetSpeed gets the
    // integer 3 for a float parameter, and SetTarget gets an object reference as its argument.
    WriteResource("Ui/Panel", R"({
        "id": 1, "name": "Panel",
        "components": [{"type": "Probe", "fields": {"onFire": [
            {"target": {"ref": 2}, "method": "SetActive", "arg": false},
            {"target": {"ref": 3}, "component": "Probe", "method": "Ping"},
            {"target": {"ref": 3}, "component": "Probe", "method": "SetFlag", "arg": true},
            {"target": {"ref": 3}, "component": "Probe", "method": "SetCount", "arg": 42},
            {"target": {"ref": 3}, "component": "Probe", "method": "SetSpeed", "arg": 3},
            {"target": {"ref": 3}, "component": "Probe", "method": "SetLabel", "arg": "go"},
            {"target": {"ref": 3}, "component": "Probe", "method": "SetTarget", "arg": {"ref": 2}},
            {"target": {"ref": 3}, "component": "Probe", "method": "set_enabled", "arg": false}
        ]}}],
        "children": [
            {"id": 2, "name": "Lamp"},
            {"id": 3, "name": "Receiver", "components": [{"type": "Probe"}]}
        ]
    })");
    auto tmpl = Resources::Load("Ui/Panel");
    ASSERT_TRUE(tmpl);
    GameObject* panel = Instantiate(tmpl);
    GameObject* lamp = panel->transform()->Find("Lamp")->gameObject();
    auto* receiver = panel->transform()->Find("Receiver")->GetComponent<Probe>();
    // Instantiating has already recorded the Awake and OnEnable calls of both probes, which would
    // otherwise precede the calls under test.
    Events().clear();

    panel->GetComponent<Probe>()->onFire.Invoke();
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_TRUE(receiver->flag);
    EXPECT_EQ(receiver->count, 42);
    EXPECT_EQ(receiver->speed, 3.0f);
    EXPECT_EQ(receiver->label, "go");
    // The argument was resolved to the Lamp of this panel. Lamp is already inactive by then, since
    // the first call switched it off, and the reference still holds.
    EXPECT_EQ(receiver->target.get(), lamp);
    EXPECT_FALSE(receiver->enabled()) << "methods of base types are found";
    // SetActive leaves no entry because Lamp has no Probe. Disabling comes last in the list and
    // calls OnDisable at once, inside Invoke.
    EXPECT_THAT(Events(), ElementsAre("Ping:Receiver", "SetFlag:Receiver:true", "SetCount:Receiver:42",
                                      "SetSpeed:Receiver", "SetLabel:Receiver:go", "SetTarget:Receiver:Lamp",
                                      "OnDisable:Receiver"));
}

TEST_F(TemplateTest, ObjectsWakeInHierarchyOrderAfterEveryFieldIsSet) {
    WriteResource("Tree", R"({
        "name": "A", "components": [{"type": "Probe"}],
        "children": [
            {"name": "B", "components": [{"type": "Probe"}], "children": [{"name": "C", "components": [{"type": "Probe"}]}]},
            {"name": "D", "active": false, "components": [{"type": "Probe"}]},
            {"name": "E", "components": [{"type": "Probe", "enabled": false}]}
        ]
    })");
    auto tmpl = Resources::Load("Tree");
    ASSERT_TRUE(tmpl);
    // No Events().clear() is needed before this: the fixture emptied the list, and loading a
    // template wakes nothing. The call also covers the overload that takes the template by
    // reference.
    GameObject* a = Instantiate(*tmpl);
    // Waking goes depth first: C, below B, comes before B's sibling E. Only the root's name gets
    // the "(Clone)" suffix.
    EXPECT_THAT(Events(), ElementsAre("Awake:A(Clone)", "OnEnable:A(Clone)", "Awake:B", "OnEnable:B",
                                      "Awake:C", "OnEnable:C", "Awake:E"))
        << "an inactive object does not wake; a disabled behaviour wakes without OnEnable";
    Events().clear();
    // Start waits for a frame and skips both special cases: E is awake but disabled, and D has not
    // woken yet.
    Step();
    EXPECT_THAT(Events(), ElementsAre("Start:A(Clone)", "Start:B", "Start:C"));
    Events().clear();
    // Activation wakes D inside the call itself. Its Start is not in the list because no frame has
    // run since.
    a->transform()->Find("D")->gameObject()->SetActive(true);
    EXPECT_THAT(Events(), ElementsAre("Awake:D", "OnEnable:D"));
}

TEST_F(TemplateTest, InstantiateUnderAParentOrAtAPose) {
    WriteResource("Coin", R"({"name": "Coin", "transform": {"position": [0, 1, 0]}})");
    auto coin = Resources::Load("Coin");
    GameObject* holder = GameObject::Create("Holder");
    // The holder is moved off the origin so that local and world positions differ: (5, 0, 0) plus
    // the coin's own (0, 1, 0) gives (5, 1, 0).
    holder->transform()->SetPosition({5, 0, 0});
    GameObject* a = Instantiate(coin, holder->transform());
    EXPECT_EQ(a->transform()->parent(), holder->transform());
    EXPECT_EQ(a->transform()->position(), Vector3(5, 1, 0)) << "the local pose is kept under the parent";
    // A pose given by the caller replaces the one in the template, so the coin's height of 1 does
    // not appear in the result.
    GameObject* b = Instantiate(coin, Vector3(0, 0, 7), Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(b->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->position(), Vector3(0, 0, 7));
    // Without a parent to follow, the new object belongs to the active scene.
    EXPECT_EQ(b->sceneHandle(), engine->activeScene().handle);
    // The typed variable selects the template overload. A null template gives a null result and a
    // logged error.
    std::shared_ptr<const Template> none;
    LogCapture log;
    EXPECT_EQ(Instantiate(none), nullptr);
    EXPECT_TRUE(log.Contains("template is null", LogType::Error));
}

TEST_F(TemplateTest, CloningALiveObjectKeepsOutsideReferencesAndRetargetsInsideOnes) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* original = GameObject::Create("Car");
    original->transform()->SetPosition({3, 0, 0});
    // Seat is below Car and so part of what is cloned, while Outside is a separate root. The
    // references set up next point to one or the other.
    GameObject* seat = GameObject::Create("Seat", original->transform());
    auto* p = original->AddComponent<Probe>();
    p->count = 12;
    p->target = seat;
    p->anchor = outside->transform();
    p->items = {Ref<GameObject>(seat), Ref<GameObject>(outside)};
    // Only the kind is set; the argument keeps its default value, which acts as false when the
    // call runs below.
    MethodArg off;
    off.kind = ArgKind::Bool;
    // Builds by hand what a file's "onFire" entry describes: a target, a method looked up in the
    // registry, and an argument.
    p->onFire.calls.push_back(
        {Ref<Object>(seat), TypeRegistry::Instance().Find("GameObject")->FindMethod("SetActive"), off});
    auto* seatProbe = seat->AddComponent<Probe>();
    p->peer = seatProbe;
    seat->AddComponent<Unregistered>();
    // The originals' own lifecycle calls are dropped here, so "Seat" in the list below can only
    // mean the copy's seat, which keeps the plain name.
    Events().clear();

    LogCapture log;
    GameObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Car(Clone)");
    EXPECT_EQ(copy->transform()->position(), Vector3(3, 0, 0));
    auto* cp = copy->GetComponent<Probe>();
    GameObject* copySeat = copy->transform()->Find("Seat")->gameObject();
    EXPECT_EQ(cp->count, 12);
    EXPECT_EQ(cp->target.get(), copySeat);
    EXPECT_EQ(cp->peer.get(), copySeat->GetComponent<Probe>());
    EXPECT_EQ(cp->anchor.get(), outside->transform());
    // The same rule holds inside lists, item by item: the seat is swapped for the copy's seat and
    // the outside object is kept.
    EXPECT_EQ(cp->items[0].get(), copySeat);
    EXPECT_EQ(cp->items[1].get(), outside);
    // An unregistered component type does not stop the clone; the component is left out and a
    // warning is logged.
    EXPECT_EQ(copySeat->GetComponent<Unregistered>(), nullptr);
    EXPECT_TRUE(log.Contains("not registered", LogType::Warning));
    // The target of an event call is moved to the copy like any other inside reference, so this
    // switches off the copied seat and leaves the original active. It also adds the closing
    // "OnDisable:Seat".
    cp->onFire.Invoke();
    EXPECT_FALSE(copySeat->activeSelf());
    EXPECT_TRUE(seat->activeSelf());
    EXPECT_THAT(Events(), ElementsAre("Awake:Car(Clone)", "OnEnable:Car(Clone)", "Awake:Seat",
                                      "OnEnable:Seat", "OnDisable:Seat"));

    // Cloning through a component returns the clone's matching component.
    Probe* viaComponent = Instantiate(seatProbe);
    ASSERT_NE(viaComponent, nullptr);
    EXPECT_EQ(viaComponent->gameObject()->name(), "Seat(Clone)");
    EXPECT_NE(viaComponent, seatProbe);
}

} // namespace
} // namespace scenetest
