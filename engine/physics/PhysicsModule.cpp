/*
 * Describes the physics types to the type registry and puts a physics world into an engine. The
 * registry gets plain enums and records, then components, each with the base it derives from and
 * the fields and methods exposed by name. Installation builds the world in the engine's
 * PhysicsState, feeds it the components that already exist, and hooks its step and its teardown
 * into the engine's phases. The hook ids are kept in that same state, so a second install first
 * undoes the hooks of the one before.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <memory>

namespace engine {

void RegisterPhysicsTypes() {
    auto& r = TypeRegistry::Instance();
    r.Enum<ForceMode>("ForceMode");
    r.Enum<RigidbodyConstraints>("RigidbodyConstraints");
    r.Record<PhysicsMaterial>("PhysicsMaterial")
        .CC_FIELD(PhysicsMaterial, friction)
        .CC_FIELD(PhysicsMaterial, bounciness);
    r.Record<WheelFrictionCurve>("WheelFrictionCurve")
        .CC_FIELD(WheelFrictionCurve, extremumSlip)
        .CC_FIELD(WheelFrictionCurve, extremumValue)
        .CC_FIELD(WheelFrictionCurve, asymptoteSlip)
        .CC_FIELD(WheelFrictionCurve, asymptoteValue)
        .CC_FIELD(WheelFrictionCurve, stiffness);
    r.Record<JointSpring>("JointSpring")
        .CC_FIELD(JointSpring, spring)
        .CC_FIELD(JointSpring, damper)
        .CC_FIELD(JointSpring, targetPosition);

    r.Component<Rigidbody, Component>("Rigidbody")
        .CC_FIELD(Rigidbody, mass)
        .CC_FIELD(Rigidbody, drag)
        .CC_FIELD(Rigidbody, angularDrag)
        .CC_FIELD(Rigidbody, useGravity)
        .CC_FIELD(Rigidbody, isKinematic)
        .CC_FIELD(Rigidbody, centerOfMass)
        .CC_FIELD(Rigidbody, constraints)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);
    // Collider is the registered base of the box, sphere, capsule, mesh and wheel types below, so
    // isTrigger and material are listed here once and not repeated for them.
    r.Component<Collider, Behaviour>("Collider").CC_FIELD(Collider, isTrigger).CC_FIELD(Collider, material);
    r.Component<BoxCollider, Collider>("BoxCollider")
        .CC_FIELD(BoxCollider, center)
        .CC_FIELD(BoxCollider, size);
    r.Component<SphereCollider, Collider>("SphereCollider")
        .CC_FIELD(SphereCollider, center)
        .CC_FIELD(SphereCollider, radius);
    r.Component<CapsuleCollider, Collider>("CapsuleCollider")
        .CC_FIELD(CapsuleCollider, center)
        .CC_FIELD(CapsuleCollider, radius)
        .CC_FIELD(CapsuleCollider, height)
        .CC_FIELD(CapsuleCollider, direction);
    r.Component<MeshCollider, Collider>("MeshCollider").CC_FIELD(MeshCollider, convex);
    r.Component<WheelCollider, Collider>("WheelCollider")
        .CC_FIELD(WheelCollider, center)
        .CC_FIELD(WheelCollider, radius)
        .CC_FIELD(WheelCollider, mass)
        .CC_FIELD(WheelCollider, suspensionDistance)
        .CC_FIELD(WheelCollider, suspensionSpring)
        .CC_FIELD(WheelCollider, wheelDampingRate)
        .CC_FIELD(WheelCollider, forceAppPointDistance)
        .CC_FIELD(WheelCollider, forwardFriction)
        .CC_FIELD(WheelCollider, sidewaysFriction)
        .CC_FIELD(WheelCollider, motorTorque)
        .CC_FIELD(WheelCollider, brakeTorque)
        .CC_FIELD(WheelCollider, steerAngle);
}

void InstallPhysics(Engine& engine) {
    auto& state = engine.Module<detail::PhysicsState>();
    // The old step hook holds a plain pointer to the old world, which the assignment to
    // state.world below destroys. Removing the hooks first keeps a later fixed step from calling
    // into it.
    for (int id : state.hooks)
        engine.RemoveHook(id);
    state.hooks.clear();
    state.world = std::make_unique<detail::PhysicsWorld>();
    detail::PhysicsWorld* world = state.world.get();
    // Components created before the install (none in the usual start-up) join now.
    for (GameObject* go : engine.AllObjects()) {
        if (!go->activeInHierarchy()) continue;
        for (auto& c : go->components()) {
            // Inactive objects and disabled components are passed over, so the new world starts
            // with just what is enabled at this moment.
            if (!c->enabledInHierarchy()) continue;
            // A WheelCollider is also a Collider, so it has to be tested before the general case;
            // the other way round, wheels would be added as ordinary shapes and StepWheels would
            // not find them.
            if (auto* rb = CastTo<Rigidbody>(c.get()))
                world->AddBody(rb);
            else if (auto* wc = CastTo<WheelCollider>(c.get()))
                world->AddWheel(wc);
            else if (auto* col = CastTo<Collider>(c.get()))
                world->AddCollider(col);
        }
    }
    // The step length is read inside the hook, so a changed fixedDeltaTime counts from the next
    // step on without a new install.
    state.hooks.push_back(
        engine.AddHook(EnginePhase::FixedStep, 0, [world] { world->FixedStep(Time::fixedDeltaTime()); }));
    // The world ends before the scenes are unloaded, so their components leave no world.
    state.hooks.push_back(engine.AddHook(EnginePhase::Shutdown, 1000, [&state] { state.world.reset(); }));
}

} // namespace engine
