// PhysicsWorld (internal to engine/physics): the Bullet discrete dynamics world and the
// records that tie our components to Bullet objects. Public headers never include this one.
//
// Every btCollisionObject's user pointer is an ObjectOwner: either a Rigidbody's compound
// body (children indexed like the compound's child shapes) or one standalone collider (a
// static collider, or any trigger: triggers always stand alone so that they never push).
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/physics/Collision.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
class WheelCollider;
class GameObject;
class Transform;
} // namespace engine

namespace engine::detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}

struct BodyHandle;
struct ColliderHandle;

struct ObjectOwner {
    BodyHandle* body = nullptr;
    ColliderHandle* collider = nullptr;
};

/// Broadphase groups; the masks below encode who may touch whom (collisions need a dynamic
/// body on one side, triggers any body on one side).
enum Group : int {
    kDynamic = 1,
    kKinematic = 2,
    kStatic = 4,
    kBodyTrigger = 8,
    kStaticTrigger = 16,
};
int MaskFor(int group);

/// What a collider's shape was built from; a change rebuilds the shape.
struct ShapeKey {
    int type = -1;
    std::array<float, 10> values{};
    int meshVersion = -1;
    bool hull = false;
    bool operator==(const ShapeKey&) const = default;
};

/// The kind of shape a collider makes; fixed by its class, so found once when it joins.
enum class ShapeKind : int { Box, Sphere, Capsule, Mesh, None };

struct ColliderHandle {
    Collider* collider = nullptr;
    Transform* transform = nullptr; // the collider's own (a component never changes object)
    uint64_t order = 0;             // registration order: children of a compound keep it
    ShapeKind kind = ShapeKind::None;
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    /// Standalone (static or trigger) colliders own their object.
    std::unique_ptr<btCollisionObject> object;
    ObjectOwner owner;
    int group = 0;
    /// Compound member: the body and the child index.
    BodyHandle* body = nullptr;
    int childIndex = -1;
    btTransform relative = btTransform::getIdentity(); // pose in the body's frame (before the com shift)
    /// For a collider on the body's own object, the center and scale `relative` was made from
    /// (it changes only with them).
    Vector3 relativeCenter, relativeScale;
    bool relativeOwn = false;
    /// The nearest Rigidbody in the parents (also for triggers), as of the last sync.
    Rigidbody* attached = nullptr;
    BodyHandle* attachedHandle = nullptr; // attached's record then (it changes with the body version)
    /// The hierarchy and body versions `attached` was found at (found again on a change).
    uint64_t attachedHierarchy = 0;
    uint64_t attachedBodies = 0;
    Vector3 lastPosition;
    Quaternion lastRotation;
};

/// The layer of the collider's object, read when asked (a change by code counts at once).
int LayerOf(const ColliderHandle* h);

struct BodyHandle {
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr; // the body's own
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectOwner owner;
    std::vector<ColliderHandle*> children;
    std::vector<WheelCollider*> wheels;
    bool shapeDirty = true;
    bool inWorld = false;
    float appliedMass = -1.0f;
    Vector3 appliedCom;
    bool appliedKinematic = false;
    int appliedConstraints = -1;
    bool hasWheels = false;
    /// The Transform pose as last read or written by the world.
    Vector3 lastPosition;
    Quaternion lastRotation;
    /// Kinematic bodies moved by their transform: the sync only notes where the body is to be
    /// (lastRotation and this origin, its centre of mass) and marks it stale; whatever reads
    /// the body's Bullet pose places it there first (EnsurePosed). Most traffic touches
    /// nothing, and its Bullet pose is then never needed.
    Vector3 poseOrigin;
    bool stale = false;
    /// A kinematic body moved by MovePosition/MoveRotation carries that move's velocity in
    /// Bullet until it is next synced without one.
    bool moveVelocity = false;
    uint64_t moveVelocityStep = 0; // the step whose move gave it
    btVector3 preStepVelocity{0, 0, 0};
    /// Kinematic bodies: the box last given to the broadphase, padded by kKinematicReach so
    /// that small moves stay inside it (valid while boxPadded).
    Vector3 boxMin, boxMax;
    bool boxPadded = false;
    /// The compound's box in the body's frame (centre and half size with the margin), kept
    /// whenever the compound changes so that a kinematic body's world box needs no shape call.
    btVector3 localBoxCenter{0, 0, 0}, localBoxHalf{0, 0, 0};
    /// How far from the body's origin its broadphase box (contact threshold included) can
    /// reach whatever its rotation, with a little to spare for rounding: a stale body's box is
    /// checked against its padded one with this alone.
    float boundRadius = 0.0f;
    /// Every child shape is a box (trigger overlaps are then tested without Bullet's
    /// narrowphase); set when the compound is built.
    bool allBoxes = false;
};

/// Metres a kinematic body's broadphase box reaches past the body (past its bound, for one
/// moved by its transform): the body moves that far before the broadphase hears of it again.
/// Pairs then form a little early, never late, and contacts come from the shapes themselves,
/// so nothing is missed. Each renewal moves the box in Bullet's tree twice (in and out of its
/// set of moving boxes), so traffic pays for it by the metre travelled; 8 m renews a car at
/// 10 m/s about once a second.
constexpr float kKinematicReach = 8.0f;

/// Places a stale body at the pose the sync recorded for it (both Bullet poses, as a
/// teleport); see BodyHandle::stale.
void PoseNow(BodyHandle& b);
inline void EnsurePosed(BodyHandle& b) {
    if (b.stale) PoseNow(b);
}
/// The body behind a collision object while it is stale (nullptr for other objects).
inline BodyHandle* StaleBodyOf(const btCollisionObject* o) {
    auto* owner = static_cast<const ObjectOwner*>(o->getUserPointer());
    return owner && owner->body && owner->body->stale ? owner->body : nullptr;
}
/// EnsurePosed for the body behind a collision object (nothing for other objects).
inline void EnsurePosed(const btCollisionObject* o) {
    if (BodyHandle* b = StaleBodyOf(o)) PoseNow(*b);
}

class PhysicsWorld;

enum class EventKind { Enter, Stay, Exit };

/// One contact or trigger callback of a step, for both colliders of a pair.
struct ContactEvent {
    EventKind kind;
    bool trigger;
    uint64_t sequence;
    Ref<Collider> a, b;
    Ref<Rigidbody> rbA, rbB;
    Vector3 velA, velB;                 // body velocities for relativeVelocity
    std::vector<ContactPoint> contacts; // normals point out of b towards a
};

/// Bullet's dispatcher with a way back to its world, for the near callback.
struct WorldDispatcher : btCollisionDispatcher {
    WorldDispatcher(btCollisionConfiguration* config, PhysicsWorld* w)
        : btCollisionDispatcher(config), world(w) {}
    PhysicsWorld* world;
};

/// Whether two boxes (poses of their centres, half extents) overlap or touch: the exact
/// separating-axis test of two oriented boxes.
bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB);

/// world.rayTest(from, to, callback), except that boxes (alone or as the children of a
/// compound made only of boxes) are met by an exact slab test instead of Bullet's iterative
/// cast. The callback hears the same: the object, the child index for a compound's child, the
/// face normal in world space and the fraction of the ray where it enters the box.
void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback);

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the running engine, or nullptr when physics is not installed.
    static PhysicsWorld* Current();

    /// Poses kinematic bodies at the sync instead of when something reads them (the results
    /// are the same bit for bit; tests compare the two ways).
    static inline bool eagerPoses = false;

    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddWheel(WheelCollider* w);
    void RemoveWheel(WheelCollider* w);
    /// Forgets every component (engine shutdown).
    void Clear();

    /// One fixed step: sync, forces, wheels, Bullet, pose write-back, callbacks.
    void FixedStep(float dt);
    /// Structure (added, removed, rebuilt colliders and bodies) and, when poses is true, the
    /// poses of everything moved by code.
    void Sync(bool poses);
    void SyncIfStructureChanged() {
        if (_structureDirty) Sync(false);
    }

    btDiscreteDynamicsWorld& world() { return *_world; }
    void SetGravity(Vector3 g);

    /// The collider a query or contact reported: the compound child by index, or the
    /// standalone collider.
    static Collider* Resolve(const btCollisionObject* obj, int childIndex);
    static ColliderHandle* ResolveHandle(const btCollisionObject* obj, int childIndex);
    /// Bullet's ray casts against boxes are iterative and tilt the normal by up to a few
    /// milliradians; for a box (alone or a compound child) this replaces the hit with the
    /// exact face crossing. Leaves other shapes as they are.
    static void RefineBoxHit(const btCollisionObject* obj, int childIndex, const btVector3& from,
                             const btVector3& to, btScalar& fraction, btVector3& normal);

private:
    struct Pair;
    void ResolveColliders(bool poses);
    void SyncBodies(bool poses);
    void BuildShape(ColliderHandle& h, bool hull);
    void RebuildCompound(BodyHandle& b);
    void ApplyBodySettings(BodyHandle& b);
    void AddStandalone(ColliderHandle& h);
    void RemoveStandalone(ColliderHandle& h);
    void DetachFromBody(ColliderHandle& h);
    void RemoveBodyFromWorld(BodyHandle& b);
    /// Wakes the sleeping bodies whose boxes touch the object's box (before it leaves the
    /// world or after it moved): Bullet would leave them resting on nothing.
    void WakeBodiesNear(const btCollisionObject* obj);
    void AddBodyToWorld(BodyHandle& b);
    /// Gives the broadphase the body's box at its current pose: the exact box for a dynamic
    /// body; for a kinematic one a padded box, renewed only once the body leaves it.
    void UpdateBodyBox(BodyHandle& b);
    /// Renews a kinematic body's padded broadphase box when lo..hi has left it.
    void PadKinematicBox(BodyHandle& b, const Vector3& lo, const Vector3& hi);
    /// A kinematic body moved by its transform to origin (its centre of mass): the padded box
    /// is kept while the body's bound round origin stays inside it, else padded again round
    /// the bound; the body need not be posed for either.
    void KeepKinematicBox(BodyHandle& b, const Vector3& origin);
    void ApplyPendingForces(float dt);
    void StepWheels(float dt);
    void WriteBackPoses();
    void CollectAndDispatchContacts();
    /// Bullet's near phase for one broadphase pair, except for a trigger pair made of boxes
    /// alone: those only need to know whether they overlap this step, which is tested here
    /// without contact manifolds (noted in _boxTriggerOverlaps).
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    void TestBoxTrigger(const btCollisionObject* o0, const btCollisionObject* o1);
    void DropPairsOf(const Collider* c);

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<WorldDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;

    std::vector<std::unique_ptr<BodyHandle>> _bodies;
    std::vector<std::unique_ptr<ColliderHandle>> _colliders;
    std::vector<WheelCollider*> _wheels;
    /// The bodies with wheels (BodyHandle::hasWheels), in _bodies order, as of _wheeledVersion.
    std::vector<BodyHandle*> _wheeled;
    uint64_t _wheeledVersion = 0;
    /// Changes whenever a body joins or leaves the world (attached bodies are found again).
    uint64_t _bodyVersion = 1;
    uint64_t _nextOrder = 1;
    bool _structureDirty = false;

    struct PairKey {
        int a, b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<int64_t>()((int64_t(k.a) << 32) ^ uint32_t(k.b));
        }
    };
    struct PairState {
        Ref<Collider> a, b;
        bool trigger = false;
        uint64_t seenStep = 0;
        uint64_t sequence = 0; // first-seen order, for a stable dispatch order
    };
    std::unordered_map<PairKey, PairState, PairKeyHash> _pairs;
    /// A pair touching this step, as collected from Bullet (a before b by instance id).
    struct FoundPair {
        PairKey key;
        ColliderHandle* a;
        ColliderHandle* b;
        bool trigger;
        std::vector<ContactPoint> contacts;
    };
    std::vector<FoundPair> _foundPairs; // kept for the next step's collection
    std::vector<ContactEvent> _events;  // kept for the next step's dispatch
    /// The box trigger overlaps the near callback found this step, in the order found.
    std::vector<std::pair<ColliderHandle*, ColliderHandle*>> _boxTriggerOverlaps;
    uint64_t _stepCount = 0;
    uint64_t _pairSequence = 0;
};

/// The physics module's state in an engine: the settings of the static Physics API and the
/// Bullet world InstallPhysics makes (none until then, and none after shutdown).
struct PhysicsState {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::unique_ptr<PhysicsWorld> world;
    std::vector<int> hooks;
};

} // namespace engine::detail
