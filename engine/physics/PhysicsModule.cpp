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
    r.Enum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                    {"Acceleration", ForceMode::Acceleration},
                                    {"Impulse", ForceMode::Impulse},
                                    {"VelocityChange", ForceMode::VelocityChange}});
    r.Enum<RigidbodyConstraints>("RigidbodyConstraints",
                                 {{"None", RigidbodyConstraints::None},
                                  {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                  {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                  {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                  {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                  {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                  {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                  {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                  {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                  {"FreezeAll", RigidbodyConstraints::FreezeAll}});
    r.Record<PhysicsMaterial>("PhysicsMaterial")
        .Field("friction", &PhysicsMaterial::friction)
        .Field("bounciness", &PhysicsMaterial::bounciness);
    r.Record<WheelFrictionCurve>("WheelFrictionCurve")
        .Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .Field("extremumValue", &WheelFrictionCurve::extremumValue)
        .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .Field("stiffness", &WheelFrictionCurve::stiffness);
    r.Record<JointSpring>("JointSpring")
        .Field("spring", &JointSpring::spring)
        .Field("damper", &JointSpring::damper)
        .Field("targetPosition", &JointSpring::targetPosition);

    r.Component<Rigidbody, Component>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("centerOfMass", &Rigidbody::centerOfMass)
        .Field("constraints", &Rigidbody::constraints)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);
    r.Component<Collider, Behaviour>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("material", &Collider::material);
    r.Component<BoxCollider, Collider>("BoxCollider")
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    r.Component<SphereCollider, Collider>("SphereCollider")
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    r.Component<CapsuleCollider, Collider>("CapsuleCollider")
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    r.Component<MeshCollider, Collider>("MeshCollider").Field("convex", &MeshCollider::convex);
    r.Component<WheelCollider, Collider>("WheelCollider")
        .Field("center", &WheelCollider::center)
        .Field("radius", &WheelCollider::radius)
        .Field("mass", &WheelCollider::mass)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("suspensionSpring", &WheelCollider::suspensionSpring)
        .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle);
}

void InstallPhysics(Engine& engine) {
    auto& state = engine.Module<detail::PhysicsState>();
    for (int id : state.hooks)
        engine.RemoveHook(id);
    state.hooks.clear();
    state.world = std::make_unique<detail::PhysicsWorld>();
    detail::PhysicsWorld* world = state.world.get();
    // Components created before the install (none in the usual start-up) join now.
    for (GameObject* go : engine.AllObjects()) {
        if (!go->activeInHierarchy()) continue;
        for (auto& c : go->components()) {
            if (!c->enabledInHierarchy()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                world->AddBody(rb);
            else if (auto* wc = dynamic_cast<WheelCollider*>(c.get()))
                world->AddWheel(wc);
            else if (auto* col = dynamic_cast<Collider*>(c.get()))
                world->AddCollider(col);
        }
    }
    state.hooks.push_back(
        engine.AddHook(EnginePhase::FixedStep, 0, [world] { world->FixedStep(Time::fixedDeltaTime()); }));
    // The world ends before the scenes are unloaded, so their components leave no world.
    state.hooks.push_back(engine.AddHook(EnginePhase::Shutdown, 1000, [&state] { state.world.reset(); }));
}

} // namespace engine
