// The objectives as a level template wires them: every designer field by its registered name,
// and the zone's event lists calling into other objects of the template.
#include "tests/engine/physics/PhysicsTest.h"

#include "core/singletons/Register.h"
#include "game/events/EventsManager.h"
#include "world/objectives/ParkingSpot.h"
#include "world/objectives/Register.h"
#include "world/objectives/TriggerVehicleEvent.h"
#include "world/objectives/WreckedVehicle.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Register.h"
#include "engine/scene/Template.h"
#include "engine/tween/Register.h"

using namespace engine;

namespace {

// Adds the scene, render, tween, singleton and objective types to the physics fixture's own,
// because the template below names its components by string. Tweens are installed as a subsystem
// on top of the physics ones.
class ObjectivesDataTest : public testsupport::PhysicsTest {
protected:
    void RegisterTypes() override {
        PhysicsTest::RegisterTypes();
        RegisterSceneTypes();
        RegisterRenderTypes();
        RegisterTweenTypes();
        RegisterSingletonTypes();
        RegisterObjectiveTypes();
    }
    void InstallSubsystems(Engine& e) override {
        PhysicsTest::InstallSubsystems(e);
        InstallTweens(e);
    }
    // The test subscribes a lambda that holds a reference to one of its local variables. The event
    // lists are static and outlive the test, so they are emptied here; otherwise a later level
    // completion would write through a dead reference.
    void TearDown() override {
        PhysicsTest::TearDown();
        EventsManager::ClearAll();
    }
};

// Each "ref" number points at the "id" of another object in the same template. With "component" it
// yields that component, without it the object or its transform, as the field requires. The mask
// 256 is 1 << 8, so only layer 8 counts. Barrier starts active and Sign inactive, which makes each
// SetActive call visible as a change. The spot's two effects are null, so it has to fire without
// them.
const char* kLevel = R"json({
  "name": "Level", "children": [
    {"id": 1, "name": "Spot", "transform": {"position": [0, 0, 20]},
     "components": [{"type": "ParkingSpot", "fields": {
        "parkingArea": {"ref": 2, "component": "BoxCollider"}, "arrow": {"ref": 3},
        "playerLayerMask": 256, "confetti": null, "parking": null}}],
     "children": [
       {"id": 2, "name": "Area", "components": [{"type": "BoxCollider", "fields": {"size": [3, 1, 5], "isTrigger": true}}]},
       {"id": 3, "name": "Arrow", "transform": {"position": [0, 2, 0]}}]},
    {"id": 4, "name": "Zone", "transform": {"position": [0, 0, 8]},
     "components": [{"type": "TriggerVehicleEvent", "fields": {
        "delay": 0.5, "parkingArea": {"ref": 5, "component": "BoxCollider"}, "playerLayerMask": 256,
        "OnTriggerEnter": [{"target": {"ref": 6}, "method": "SetActive", "arg": false}],
        "DelayedEvent": [{"target": {"ref": 7}, "method": "SetActive", "arg": true}]}}],
     "children": [
       {"id": 5, "name": "Area", "components": [{"type": "BoxCollider", "fields": {"size": [3, 1, 4], "isTrigger": true}}]}]},
    {"id": 6, "name": "Barrier"},
    {"id": 7, "name": "Sign", "active": false},
    {"name": "Wreck", "components": [
       {"type": "WreckedVehicle", "fields": {"targetPos": {"ref": 6}, "jawRetractPos": 0.4, "hookRetractPos": 0.25,
                                             "barRetractPos": 0.8, "vehicleYPos": -1.2}},
       {"type": "VehicleDropArea"}, {"type": "CarBoundryDetector"},
       {"type": "TriggerEvent", "fields": {"delay": 1, "OnPlayerEnter": [], "delayedEvent": []}}]}
  ]})json";

TEST_F(ObjectivesDataTest, ALevelTemplateWiresTheObjectivesAndTheirActionLists) {
    std::string error;
    auto tmpl = Template::Parse(kLevel, "objectives test level", error);
    ASSERT_TRUE(tmpl) << error;
    GameObject* level = Instantiate(tmpl);
    AddGround();
    int completions = 0;
    EventsManager::OnLevelComplete += EventCallback<>(this, "complete", [&completions] { ++completions; });
    GameObject* barrier = level->transform()->Find("Barrier")->gameObject();
    GameObject* sign = level->transform()->Find("Sign")->gameObject();
    auto* wreck = level->transform()->Find("Wreck")->gameObject()->GetComponent<WreckedVehicle>();
    // The reference to id 6 names no component, yet the field holds a transform, so it resolves to
    // the barrier's transform.
    EXPECT_EQ(wreck->targetPos.get(), barrier->transform());
    EXPECT_FLOAT_EQ(wreck->vehicleYPos, -1.2f);

    // The player's vehicle (layer 8) drives through the zone and into the spot.
    Rigidbody* car = AddBox({0, 0.5f, 0}, {1.8f, 1, 4}, 1000.0f);
    car->gameObject()->SetLayer(8);
    car->constraints = RigidbodyConstraints::FreezeRotation;
    // One step with the car still at the origin lets the zone and the spot start empty. An
    // objective that is already occupied when it starts does not fire.
    Step();
    float zoneTime = -1, signTime = -1;
    // The limit of 600 frames is 10 seconds, or 60 m at 6 m/s, so a spot that never fires ends the
    // loop instead of hanging it. The zone's half-second delay lasts 3 m of driving, and the spot
    // lies 12 m beyond the zone, so the sign comes on before completion stops the loop.
    for (int i = 0; i < 600 && completions == 0; ++i) {
        car->SetVelocity({0, car->velocity().y, 6});
        Step();
        // The value -1 means "not seen yet", so only the first frame showing the change is
        // recorded.
        if (zoneTime < 0 && !barrier->activeSelf()) zoneTime = Time::unscaledTime();
        if (signTime < 0 && sign->activeSelf()) signTime = Time::unscaledTime();
    }
    ASSERT_GE(zoneTime, 0.0f) << "the zone's first list ran";
    ASSERT_GE(signTime, 0.0f) << "and its second";
    // The lists are observed once per frame, so the measured gap may be off by up to one frame,
    // 1/60 s, plus rounding.
    EXPECT_NEAR(signTime - zoneTime, 0.5f, 1.0f / 60.0f + 1e-4f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(level->transform()->Find("Spot")->gameObject()->GetComponent<ParkingSpot>()->isOccupied);
}

} // namespace
