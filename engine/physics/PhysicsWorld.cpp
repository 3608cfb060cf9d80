#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>

namespace engine::detail {

namespace {
// Below both speeds for 2 s a body falls asleep: m/s and rad/s.
constexpr float kSleepSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;

// Who may touch whom: collisions need a dynamic body on one side, triggers a body (dynamic
// or kinematic) on one side.
int MaskOf(int group) {
    switch (group) {
    case kDynamic:
        return kDynamic | kKinematic | kStatic | kBodyTrigger | kStaticTrigger;
    case kKinematic:
        return kDynamic | kBodyTrigger | kStaticTrigger;
    case kStatic:
        return kDynamic | kBodyTrigger;
    case kBodyTrigger:
        return kDynamic | kKinematic | kStatic | kBodyTrigger | kStaticTrigger;
    case kStaticTrigger:
        return kDynamic | kKinematic | kBodyTrigger;
    default:
        return 0;
    }
}

Rigidbody* AttachedBodyOf(const Component* c) {
    // The nearest Rigidbody that is part of the world (enabled on an active object).
    for (Transform* t = c->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>())
            if (rb->handle()) return rb;
    return nullptr;
}

ShapeKind KindOf(const Collider* c) {
    if (CastTo<BoxCollider>(c)) return ShapeKind::Box;
    if (CastTo<SphereCollider>(c)) return ShapeKind::Sphere;
    if (CastTo<CapsuleCollider>(c)) return ShapeKind::Capsule;
    if (CastTo<MeshCollider>(c)) return ShapeKind::Mesh;
    return ShapeKind::None;
}

bool SameVector(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The filter of broadphase pairs: the group masks, and never two parts of one body.
struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* w0 = static_cast<ObjectOwner*>(o0->getUserPointer());
        auto* w1 = static_cast<ObjectOwner*>(o1->getUserPointer());
        if (!w0 || !w1) return true;
        const Rigidbody* b0 =
            w0->body ? w0->body->rigidbody : (w0->collider ? w0->collider->attached : nullptr);
        const Rigidbody* b1 =
            w1->body ? w1->body->rigidbody : (w1->collider ? w1->collider->attached : nullptr);
        return !(b0 && b0 == b1);
    }
};
// Bullet's broadphase of two box trees, one of resting boxes and one of moving ones, with a
// cheaper renewal for the padded boxes of kinematic bodies. Bullet's setAabb moves a resting
// box into the moving tree; two steps later the broadphase moves it back and restarts its
// incremental optimisation of the resting tree, one leaf reinserted per step until it has
// visited as many as the tree holds. A kinematic body's padded box is renewed about once a
// second, so traffic kept that optimisation running for ever and paid three moves between
// trees per renewal. RenewBox moves a resting box within the resting tree (one removal and
// insertion, the tree's own update) and meets it with both trees as setAabb does, which finds
// the same new pairs; the pair cleanup runs on the steps Bullet's would (the step of the
// renewal and the next one, when the box would have gone back). A box still in the moving
// tree (one that joined or moved lately) takes Bullet's own path.
class EngineBroadphase : public btDbvtBroadphase {
public:
    void RenewBox(btBroadphaseProxy* absProxy, const btVector3& lo, const btVector3& hi,
                  btDispatcher* dispatcher) {
        auto* proxy = static_cast<btDbvtProxy*>(absProxy);
        if (proxy->stage != STAGECOUNT) {
            setAabb(proxy, lo, hi, dispatcher);
            return;
        }
        ATTRIBUTE_ALIGNED16(btDbvtVolume) box = btDbvtVolume::FromMM(lo, hi);
        m_sets[1].update(proxy->leaf, box);
        proxy->m_aabbMin = lo;
        proxy->m_aabbMax = hi;
        NewPairs pairs(this);
        m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, pairs);
        m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, pairs);
        m_needcleanup = true;
        _renewed = true;
    }

    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        if (_cleanupDue) m_needcleanup = true;
        _cleanupDue = _renewed;
        _renewed = false;
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    }

private:
    // Adds a pair for each leaf the renewed one meets, as Bullet's own tree collider does.
    struct NewPairs : btDbvt::ICollide {
        explicit NewPairs(EngineBroadphase* bp) : bp(bp) {}
        void Process(const btDbvtNode* a, const btDbvtNode* b) override {
            if (a == b) return;
            bp->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                                static_cast<btDbvtProxy*>(b->data));
            ++bp->m_newpairs;
        }
        EngineBroadphase* bp;
    };

    bool _renewed = false;    // a box was renewed since the last step's pair update
    bool _cleanupDue = false; // the pair cleanup runs at the next one as well
};

// The dynamics world with two of its per-step passes narrowed to what can change on its own.
// Boxes: Bullet recomputes every object's box each step; here only the bodies that physics
// moves, since the world gives the broadphase the boxes of static and kinematic objects
// itself whenever code moves them (see UpdateBodyBox). Kinematic velocity: Bullet derives it
// from the pose before and after the step; a body that code set down (or left) where it
// stands has none, so only bodies moved by MovePosition/MoveRotation need the work.
class EngineDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isStaticOrKinematicObject()) updateSingleAabb(body);
        }
    }

protected:
    // Bullet would derive each kinematic body's velocity here from its pose before and after
    // the move, visiting every object in the world. The sync sets them instead: a body moved
    // by MovePosition/MoveRotation has the velocity of that move for the step, every other
    // kinematic body none (one placed by its transform jumps there).
    void saveKinematicState(btScalar) override {}
};
} // namespace

int MaskFor(int group) {
    return MaskOf(group);
}

PhysicsWorld* PhysicsWorld::Current() {
    auto* s = Engine::CurrentModule<PhysicsState>();
    return s ? s->world.get() : nullptr;
}

PhysicsWorld::PhysicsWorld() {
    // Bullet's default pools hold 4,096 contact manifolds and 4,096 collision algorithms,
    // built (and their pages touched) when the world is made: a few milliseconds of every
    // start. A level keeps a few dozen pairs in contact (trigger pairs of boxes need
    // neither), so 256 of each is ample; past it Bullet takes them from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    _config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    _dispatcher = std::make_unique<WorldDispatcher>(_config.get(), this);
    _dispatcher->setNearCallback(&PhysicsWorld::NearCallback);
    _broadphase = std::make_unique<EngineBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<EngineDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                   _config.get());
    _filter = std::make_unique<OverlapFilter>();
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _world->setGravity(ToBt(Physics::gravity()));
}

PhysicsWorld::~PhysicsWorld() {
    Clear();
}

void PhysicsWorld::SetGravity(Vector3 g) {
    _world->setGravity(ToBt(g));
    for (auto& b : _bodies)
        if (b->body && !b->appliedKinematic)
            b->body->setGravity(b->rigidbody->useGravity ? ToBt(g) : btVector3(0, 0, 0));
}

void PhysicsWorld::Clear() {
    for (auto& h : _colliders) {
        if (h->object) _world->removeCollisionObject(h->object.get());
        h->collider->_handle = nullptr;
    }
    for (auto& b : _bodies) {
        if (b->inWorld) _world->removeRigidBody(b->body.get());
        b->rigidbody->_handle = nullptr;
    }
    for (WheelCollider* w : _wheels)
        w->_registered = false;
    _colliders.clear();
    _bodies.clear();
    _wheels.clear();
    _wheeled.clear();
    _pairs.clear();
    _boxTriggerOverlaps.clear();
}

// ---- registration ----

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->_handle) return;
    auto b = std::make_unique<BodyHandle>();
    b->rigidbody = rb;
    b->transform = rb->transform();
    b->owner.body = b.get();
    rb->_handle = b.get();
    _bodies.push_back(std::move(b));
    ++_bodyVersion;
    _structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    BodyHandle* b = rb->_handle;
    if (!b) return;
    // Keep the motion for a later re-enable, as the component's own state.
    if (b->body) {
        rb->_velocity = FromBt(b->body->getLinearVelocity());
        rb->_angularVelocity = FromBt(b->body->getAngularVelocity());
    }
    for (ColliderHandle* ch : b->children) {
        ch->body = nullptr;
        ch->childIndex = -1;
        ch->key = ShapeKey{}; // re-resolved (and rebuilt) at the next sync
    }
    for (auto& h : _colliders)
        if (h->attached == rb) {
            h->attached = nullptr;
            h->attachedHandle = nullptr;
        }
    if (b->inWorld) {
        WakeBodiesNear(b->body.get());
        _world->removeRigidBody(b->body.get());
    }
    rb->_handle = nullptr;
    std::erase_if(_bodies, [b](const std::unique_ptr<BodyHandle>& p) { return p.get() == b; });
    ++_bodyVersion;
    _structureDirty = true;
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->_handle) return;
    auto h = std::make_unique<ColliderHandle>();
    h->collider = c;
    h->transform = c->transform();
    h->kind = KindOf(c);
    h->order = _nextOrder++;
    h->owner.collider = h.get();
    c->_handle = h.get();
    _colliders.push_back(std::move(h));
    _structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    ColliderHandle* h = c->_handle;
    if (!h) return;
    DropPairsOf(c);
    if (h->body) DetachFromBody(*h);
    if (h->object) RemoveStandalone(*h);
    c->_handle = nullptr;
    std::erase_if(_colliders, [h](const std::unique_ptr<ColliderHandle>& p) { return p.get() == h; });
    _structureDirty = true;
}

void PhysicsWorld::AddWheel(WheelCollider* w) {
    if (w->_registered) return;
    w->_registered = true;
    _wheels.push_back(w);
}

void PhysicsWorld::RemoveWheel(WheelCollider* w) {
    if (!w->_registered) return;
    w->_registered = false;
    std::erase(_wheels, w);
    for (auto& b : _bodies)
        std::erase(b->wheels, w);
}

void PhysicsWorld::DropPairsOf(const Collider* c) {
    // A collider that leaves the world ends its contacts without exit callbacks.
    std::erase_if(_pairs, [c](const auto& kv) { return kv.second.a.raw() == c || kv.second.b.raw() == c; });
}

// ---- shapes ----

namespace {
// The collider's kind is known from its handle, so the casts below are plain static ones.
ShapeKey KeyOf(const Collider* c, ShapeKind kind, bool hull) {
    ShapeKey k;
    Vector3 s = Abs(c->transform()->lossyScale());
    k.values[0] = s.x;
    k.values[1] = s.y;
    k.values[2] = s.z;
    switch (kind) {
    case ShapeKind::Box: {
        auto* box = static_cast<const BoxCollider*>(c);
        k.type = int(kind);
        k.values[3] = box->size.x;
        k.values[4] = box->size.y;
        k.values[5] = box->size.z;
        break;
    }
    case ShapeKind::Sphere:
        k.type = int(kind);
        k.values[3] = static_cast<const SphereCollider*>(c)->radius;
        break;
    case ShapeKind::Capsule: {
        auto* cap = static_cast<const CapsuleCollider*>(c);
        k.type = int(kind);
        k.values[3] = cap->radius;
        k.values[4] = cap->height;
        k.values[5] = float(cap->direction);
        break;
    }
    case ShapeKind::Mesh: {
        auto* mesh = static_cast<const MeshCollider*>(c);
        k.type = int(kind);
        k.meshVersion = mesh->meshVersion();
        k.hull = hull || mesh->convex;
        break;
    }
    case ShapeKind::None:
        break;
    }
    k.values[9] = c->isTrigger ? 1.0f : 0.0f;
    return k;
}

// KeyOf(c, kind, hull) == k (lossyScale being c's), without making the key: the check every collider gets
// each step.
bool KeyMatches(const ShapeKey& k, const Collider* c, ShapeKind kind, Vector3 lossyScale, bool hull) {
    if (k.type != (kind == ShapeKind::None ? -1 : int(kind))) return false;
    if (k.values[9] != (c->isTrigger ? 1.0f : 0.0f)) return false;
    Vector3 s = Abs(lossyScale);
    if (k.values[0] != s.x || k.values[1] != s.y || k.values[2] != s.z) return false;
    switch (kind) {
    case ShapeKind::Box: {
        Vector3 size = static_cast<const BoxCollider*>(c)->size;
        return k.values[3] == size.x && k.values[4] == size.y && k.values[5] == size.z;
    }
    case ShapeKind::Sphere:
        return k.values[3] == static_cast<const SphereCollider*>(c)->radius;
    case ShapeKind::Capsule: {
        auto* cap = static_cast<const CapsuleCollider*>(c);
        return k.values[3] == cap->radius && k.values[4] == cap->height &&
               k.values[5] == float(cap->direction);
    }
    case ShapeKind::Mesh: {
        auto* mesh = static_cast<const MeshCollider*>(c);
        return k.meshVersion == mesh->meshVersion() && k.hull == (hull || mesh->convex);
    }
    case ShapeKind::None:
        return true;
    }
    return true;
}

Vector3 CenterOf(const Collider* c, ShapeKind kind) {
    switch (kind) {
    case ShapeKind::Box:
        return static_cast<const BoxCollider*>(c)->center;
    case ShapeKind::Sphere:
        return static_cast<const SphereCollider*>(c)->center;
    case ShapeKind::Capsule:
        return static_cast<const CapsuleCollider*>(c)->center;
    default:
        return {};
    }
}

Vector3 CenterOf(const Collider* c) {
    return CenterOf(c, c->handle() ? c->handle()->kind : KindOf(c));
}

void KeepLocalBox(BodyHandle& b) {
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    b.localBoxCenter = (lo + hi) * btScalar(0.5);
    b.localBoxHalf = (hi - lo) * btScalar(0.5);
    // The turned box's centre stays within |centre| of the origin and each of its half
    // extents within |half|; the millimetre covers the rounding of coordinates up to
    // kilometres out.
    const float reach =
        float(b.localBoxCenter.length() + b.localBoxHalf.length()) + gContactBreakingThreshold;
    b.boundRadius = reach * 1.0001f + 1e-3f;
}

// The shape's pose in world space: the object's pose moved by the scaled center.
void WorldPoseOf(const Collider* c, Vector3& pos, Quaternion& rot) {
    Transform* t = c->transform();
    pos = t->TransformPoint(CenterOf(c));
    rot = t->rotation();
}

// The shape's pose relative to the body's object, in world units, from the local poses of
// the chain between the two (exact and stable while nothing in between moves).
btTransform RelativePoseOf(const Collider* c, const Transform* bodyT) {
    Vector3 p = CenterOf(c);
    // On the body's own object: the walk below would give exactly this.
    if (c->transform() == bodyT)
        return btTransform(ToBt(Quaternion::identity()), ToBt(Vector3::Scale(bodyT->lossyScale(), p)));
    Quaternion q = Quaternion::identity();
    for (const Transform* t = c->transform(); t && t != bodyT; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
        q = t->localRotation() * q;
    }
    p = Vector3::Scale(bodyT->lossyScale(), p);
    return btTransform(ToBt(q.normalized()), ToBt(p));
}
} // namespace

void PhysicsWorld::BuildShape(ColliderHandle& h, bool hull) {
    h.shape.reset();
    h.meshArray.reset();
    Collider* c = h.collider;
    Vector3 s = Abs(c->transform()->lossyScale());
    if (auto* box = CastTo<BoxCollider>(c)) {
        Vector3 half = Vector3::Scale(Abs(box->size), s) * 0.5f;
        h.shape = std::make_unique<btBoxShape>(ToBt(half));
    } else if (auto* sph = CastTo<SphereCollider>(c)) {
        float r = std::fabs(sph->radius) * std::max({s.x, s.y, s.z});
        h.shape = std::make_unique<btSphereShape>(r);
    } else if (auto* cap = CastTo<CapsuleCollider>(c)) {
        int axis = std::clamp(cap->direction, 0, 2);
        float axisScale = s[axis];
        float radiusScale =
            axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
        float r = std::fabs(cap->radius) * radiusScale;
        float cyl = std::max(0.0f, std::fabs(cap->height) * axisScale - 2.0f * r);
        if (axis == 0)
            h.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (axis == 1)
            h.shape = std::make_unique<btCapsuleShape>(r, cyl);
        else
            h.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
    } else if (auto* mesh = CastTo<MeshCollider>(c)) {
        const auto& verts = mesh->vertices();
        const auto& tris = mesh->triangles();
        if (verts.empty()) return;
        if (hull || mesh->convex) {
            auto shape = std::make_unique<btConvexHullShape>();
            for (const Vector3& v : verts)
                shape->addPoint(ToBt(Vector3::Scale(v, s)), false);
            shape->recalcLocalAabb();
            shape->optimizeConvexHull();
            h.shape = std::move(shape);
        } else {
            if (tris.size() < 3) return;
            h.meshVertices.clear();
            for (const Vector3& v : verts) {
                Vector3 sv = Vector3::Scale(v, s);
                h.meshVertices.insert(h.meshVertices.end(), {sv.x, sv.y, sv.z});
            }
            h.meshIndices.clear();
            size_t n = tris.size() / 3 * 3;
            for (size_t i = 0; i < n; ++i) {
                int idx = tris[i];
                if (idx < 0 || size_t(idx) >= verts.size()) {
                    Debug::LogError("MeshCollider on " + c->name() + ": triangle index " +
                                    std::to_string(idx) + " is out of range; the mesh is ignored");
                    h.meshIndices.clear();
                    return;
                }
                h.meshIndices.push_back(idx);
            }
            h.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                int(h.meshIndices.size() / 3), h.meshIndices.data(), int(3 * sizeof(int)), int(verts.size()),
                h.meshVertices.data(), int(3 * sizeof(btScalar)));
            h.shape = std::make_unique<btBvhTriangleMeshShape>(h.meshArray.get(), true);
        }
    }
}

void PhysicsWorld::AddStandalone(ColliderHandle& h) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(h.shape.get());
    obj->setUserPointer(&h.owner);
    int flags = obj->getCollisionFlags();
    if (h.group == kBodyTrigger) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (h.group == kStaticTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    obj->setCollisionFlags(flags);
    if (h.group == kBodyTrigger || h.group == kStaticTrigger) obj->setActivationState(DISABLE_DEACTIVATION);
    obj->setFriction(h.collider->material.friction);
    obj->setRestitution(h.collider->material.bounciness);
    Vector3 p;
    Quaternion q;
    WorldPoseOf(h.collider, p, q);
    obj->setWorldTransform(btTransform(ToBt(q), ToBt(p)));
    h.lastPosition = h.collider->transform()->position();
    h.lastRotation = h.collider->transform()->rotation();
    _world->addCollisionObject(obj.get(), h.group, MaskOf(h.group));
    h.object = std::move(obj);
}

void PhysicsWorld::RemoveStandalone(ColliderHandle& h) {
    WakeBodiesNear(h.object.get());
    _world->removeCollisionObject(h.object.get());
    h.object.reset();
}

void PhysicsWorld::DetachFromBody(ColliderHandle& h) {
    BodyHandle* b = h.body;
    std::erase(b->children, &h);
    b->shapeDirty = true;
    h.body = nullptr;
    h.childIndex = -1;
    // The compound still points at this shape until it is rebuilt: take it out now.
    if (b->compound) {
        if (b->inWorld) RemoveBodyFromWorld(*b);
        b->compound->removeChildShape(h.shape.get());
    }
}

// ---- sync ----

int LayerOf(const ColliderHandle* h) {
    return h->collider->gameObject()->layer();
}

void PhysicsWorld::Sync(bool poses) {
    ResolveColliders(poses);
    SyncBodies(poses);
    _structureDirty = false;
}

void PhysicsWorld::ResolveColliders(bool poses) {
    for (auto& hp : _colliders) {
        ColliderHandle& h = *hp;
        Collider* c = h.collider;
        // The body is looked for again only after the hierarchy or the set of bodies changed.
        uint64_t hierarchy = GameObject::hierarchyVersion();
        if (h.attachedHierarchy != hierarchy || h.attachedBodies != _bodyVersion) {
            h.attached = AttachedBodyOf(c);
            h.attachedHandle = h.attached ? h.attached->handle() : nullptr;
            h.attachedHierarchy = hierarchy;
            h.attachedBodies = _bodyVersion;
        }
        Rigidbody* rb = h.attached;
        BodyHandle* target = (rb && !c->isTrigger) ? h.attachedHandle : nullptr;
        int group = target ? 0 : (c->isTrigger ? (rb ? kBodyTrigger : kStaticTrigger) : kStatic);
        Transform* ct = h.transform;
        const Vector3 scale = ct->lossyScale();
        bool rebuild = !KeyMatches(h.key, c, h.kind, scale, target != nullptr);
        bool moved = target != h.body || (!target && (group != h.group || !h.object));
        if (rebuild || moved) {
            if (h.body) DetachFromBody(h);
            if (h.object) RemoveStandalone(h);
            if (rebuild) {
                BuildShape(h, target != nullptr);
                h.key = KeyOf(c, h.kind, target != nullptr);
            }
            if (!h.shape) continue; // an empty mesh: nothing to collide with
            if (target) {
                h.body = target;
                target->children.push_back(&h);
                target->shapeDirty = true;
            } else {
                h.group = group;
                AddStandalone(h);
            }
            continue;
        }
        if (!h.shape) continue;
        if (target) {
            if (!poses || target->shapeDirty || !target->compound) continue;
            Transform* bodyT = target->transform;
            btTransform rel;
            if (ct == bodyT) {
                // On the body's own object the pose follows from the center and the scale
                // alone: nothing to do while both stay.
                Vector3 center = CenterOf(c, h.kind);
                if (h.relativeOwn && SameVector(center, h.relativeCenter) &&
                    SameVector(scale, h.relativeScale))
                    continue;
                rel = btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(scale, center)));
                h.relativeOwn = true;
                h.relativeCenter = center;
                h.relativeScale = scale;
            } else {
                h.relativeOwn = false;
                rel = RelativePoseOf(c, bodyT);
            }
            if (!(rel == h.relative)) {
                h.relative = rel;
                btVector3 com = ToBt(Vector3::Scale(bodyT->lossyScale(), target->appliedCom));
                btTransform child(rel.getRotation(), rel.getOrigin() - com);
                target->compound->updateChildTransform(h.childIndex, child, true);
                KeepLocalBox(*target);
                if (target->inWorld) {
                    target->boxPadded = false; // the shape's own box changed
                    UpdateBodyBox(*target);
                    // The moved part may now press into something (or stop holding it up).
                    target->body->activate(true);
                    WakeBodiesNear(target->body.get());
                }
            }
        } else if (poses && h.object) {
            Transform* t = ct;
            Vector3 p = t->position();
            Quaternion q = t->rotation();
            if (p.x != h.lastPosition.x || p.y != h.lastPosition.y || p.z != h.lastPosition.z ||
                q.x != h.lastRotation.x || q.y != h.lastRotation.y || q.z != h.lastRotation.z ||
                q.w != h.lastRotation.w) {
                h.lastPosition = p;
                h.lastRotation = q;
                Vector3 sp;
                Quaternion sq;
                WorldPoseOf(c, sp, sq);
                WakeBodiesNear(h.object.get()); // what rested on it at the old place
                h.object->setWorldTransform(btTransform(ToBt(sq), ToBt(sp)));
                _world->updateSingleAabb(h.object.get());
                WakeBodiesNear(h.object.get()); // what it now overlaps
            }
        }
    }
}

namespace {
inline bool SamePose(const Vector3& a, const Quaternion& qa, const Vector3& b, const Quaternion& qb) {
    return a.x == b.x && a.y == b.y && a.z == b.z && qa.x == qb.x && qa.y == qb.y && qa.z == qb.z &&
           qa.w == qb.w;
}

// Where a body's centre of mass is for its object at pos and rot.
inline Vector3 BodyOrigin(const Transform& t, const Vector3& pos, const Quaternion& rot, const Vector3& com) {
    if (com.x == 0.0f && com.y == 0.0f && com.z == 0.0f) return pos;
    return pos + rot * Vector3::Scale(t.lossyScale(), com);
}

// Sets both of a body's poses, world and interpolation (a teleport: no sweep, no velocity
// from the jump) to the turn and origin, storing each value where it belongs. A pose built in
// a temporary and copied over costs a store-forwarding stall per row.
inline void PlaceBody(btRigidBody& body, const btMatrix3x3& turn, const Vector3& origin) {
    for (btTransform* pose : {&body.getWorldTransform(), &body.getInterpolationWorldTransform()}) {
        pose->getBasis().setValue(turn[0][0], turn[0][1], turn[0][2], turn[1][0], turn[1][1], turn[1][2],
                                  turn[2][0], turn[2][1], turn[2][2]);
        pose->getOrigin().setValue(origin.x, origin.y, origin.z);
    }
}

inline btTransform BodyPose(const Rigidbody* rb, const Vector3& pos, const Quaternion& rot,
                            const Vector3& com) {
    // Most bodies keep their centre of mass at their origin: no shift to turn and scale.
    if (com.x == 0.0f && com.y == 0.0f && com.z == 0.0f) return btTransform(ToBt(rot), ToBt(pos));
    Vector3 shift = Vector3::Scale(rb->transform()->lossyScale(), com);
    return btTransform(ToBt(rot), ToBt(pos + rot * shift));
}

void StopKinematicVelocity(BodyHandle& b) {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.moveVelocity = false;
}
} // namespace

void PoseNow(BodyHandle& b) {
    const Quaternion& q = b.lastRotation;
    PlaceBody(*b.body, btMatrix3x3(btQuaternion(q.x, q.y, q.z, q.w)), b.poseOrigin);
    b.stale = false;
}

void PhysicsWorld::WakeBodiesNear(const btCollisionObject* obj) {
    const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
    if (!proxy) return;
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* p) override {
            auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
            if (o != self && !o->isStaticOrKinematicObject()) o->activate(true);
            return true;
        }
    } waker;
    waker.self = obj;
    // The boxes already carry the collision margins; a centimetre more covers resting gaps.
    btVector3 pad(0.01f, 0.01f, 0.01f);
    _broadphase->aabbTest(proxy->m_aabbMin - pad, proxy->m_aabbMax + pad, waker);
}

void PhysicsWorld::RemoveBodyFromWorld(BodyHandle& b) {
    if (!b.inWorld) return;
    EnsurePosed(b);
    WakeBodiesNear(b.body.get());
    _world->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsWorld::AddBodyToWorld(BodyHandle& b) {
    if (b.inWorld) return;
    EnsurePosed(b); // the broadphase takes the box of the pose it finds
    int group = b.appliedKinematic ? kKinematic : kDynamic;
    _world->addRigidBody(b.body.get(), group, MaskOf(group));
    b.inWorld = true;
    b.boxPadded = false; // the broadphase holds the exact box now
}

void PhysicsWorld::UpdateBodyBox(BodyHandle& b) {
    EnsurePosed(b);
    btRigidBody* body = b.body.get();
    if (!b.appliedKinematic || !body->getBroadphaseHandle()) {
        _world->updateSingleAabb(body);
        return;
    }
    // The box Bullet would give it (the compound's box turned into the world, with the
    // contact threshold), then padded.
    const btTransform& pose = body->getWorldTransform();
    const btMatrix3x3 turn = pose.getBasis().absolute();
    const btVector3 center = pose(b.localBoxCenter);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    const btVector3 extent = b.localBoxHalf.dot3(turn[0], turn[1], turn[2]) + threshold;
    PadKinematicBox(b, FromBt(center - extent), FromBt(center + extent));
}

void PhysicsWorld::KeepKinematicBox(BodyHandle& b, const Vector3& origin) {
    if (!b.body->getBroadphaseHandle()) {
        UpdateBodyBox(b);
        return;
    }
    // The bound round the origin stands for the box: it needs no pose (nor the turn), so the
    // body stays stale; once it leaves the padded box, the new one is padded round it.
    const Vector3 bound(b.boundRadius, b.boundRadius, b.boundRadius);
    PadKinematicBox(b, origin - bound, origin + bound);
}

void PhysicsWorld::PadKinematicBox(BodyHandle& b, const Vector3& lo, const Vector3& hi) {
    if (b.boxPadded && b.boxMin.x <= lo.x && b.boxMin.y <= lo.y && b.boxMin.z <= lo.z && hi.x <= b.boxMax.x &&
        hi.y <= b.boxMax.y && hi.z <= b.boxMax.z)
        return;
    const Vector3 reach(kKinematicReach, kKinematicReach, kKinematicReach);
    b.boxMin = lo - reach;
    b.boxMax = hi + reach;
    b.boxPadded = true;
    static_cast<EngineBroadphase&>(*_broadphase)
        .RenewBox(b.body->getBroadphaseHandle(), ToBt(b.boxMin), ToBt(b.boxMax), _dispatcher.get());
}

void PhysicsWorld::ApplyBodySettings(BodyHandle& b) {
    // A kinematic body turned dynamic starts from the pose its transform last gave it.
    EnsurePosed(b);
    Rigidbody* rb = b.rigidbody;
    btRigidBody* body = b.body.get();
    bool kinematic = rb->isKinematic;
    float mass = rb->mass > 1e-7f ? rb->mass : 1e-7f;
    bool groupChanged = b.inWorld && kinematic != b.appliedKinematic;
    if (groupChanged) {
        _world->removeRigidBody(body);
        b.inWorld = false;
    }
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) {
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setMassProps(0, btVector3(0, 0, 0));
        body->forceActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        if (b.compound && b.compound->getNumChildShapes() > 0)
            b.compound->calculateLocalInertia(mass, inertia);
        // A body without colliders (or a flat one) still turns: a 0.5 m sphere's inertia.
        for (int i = 0; i < 3; ++i)
            if (!(inertia[i] > 1e-9f)) inertia[i] = 0.1f * mass;
        body->setMassProps(mass, inertia);
        int state = body->getActivationState();
        if (b.hasWheels)
            body->forceActivationState(DISABLE_DEACTIVATION);
        else if (state == DISABLE_DEACTIVATION)
            body->forceActivationState(ACTIVE_TAG);
    }
    body->updateInertiaTensor();
    int c = int(rb->constraints);
    btVector3 lin(c & int(RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                  c & int(RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                  c & int(RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
    btVector3 ang(c & int(RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                  c & int(RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                  c & int(RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
    body->setLinearFactor(lin);
    body->setAngularFactor(ang);
    body->setDamping(0, 0);
    b.moveVelocity = false; // a kinematic body starts still; a dynamic one keeps its own
    b.appliedMass = rb->mass;
    b.appliedKinematic = kinematic;
    b.appliedConstraints = c;
    if (groupChanged) AddBodyToWorld(b);
    body->setGravity(!kinematic && rb->useGravity ? _world->getGravity() : btVector3(0, 0, 0));
}

void PhysicsWorld::RebuildCompound(BodyHandle& b) {
    Rigidbody* rb = b.rigidbody;
    Transform* t = rb->transform();
    RemoveBodyFromWorld(b);
    std::sort(b.children.begin(), b.children.end(), [](auto* x, auto* y) { return x->order < y->order; });
    auto compound = std::make_unique<btCompoundShape>(b.children.size() > 8);
    b.appliedCom = rb->centerOfMass;
    btVector3 com = ToBt(Vector3::Scale(t->lossyScale(), rb->centerOfMass));
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderHandle* ch = b.children[i];
        ch->childIndex = int(i);
        ch->relative = RelativePoseOf(ch->collider, t);
        ch->relativeOwn = false;
        compound->addChildShape(btTransform(ch->relative.getRotation(), ch->relative.getOrigin() - com),
                                ch->shape.get());
    }
    btTransform pose = BodyPose(rb, t->position(), t->rotation(), rb->centerOfMass);
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(rb->mass, nullptr, compound.get());
        info.m_startWorldTransform = pose;
        // Bullet's own thresholds (0.8 m/s, 1 rad/s) put a body that slides or turns slowly
        // to sleep after 2 s and stop it dead; only a body that is all but still may sleep.
        info.m_linearSleepingThreshold = kSleepSpeed;
        info.m_angularSleepingThreshold = kSleepAngularSpeed;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.owner);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setLinearVelocity(ToBt(rb->_velocity));
        b.body->setAngularVelocity(ToBt(rb->_angularVelocity));
    } else {
        b.body->setCollisionShape(compound.get());
    }
    if (!b.children.empty()) {
        b.body->setFriction(b.children[0]->collider->material.friction);
        b.body->setRestitution(b.children[0]->collider->material.bounciness);
    }
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.stale = false;
    b.allBoxes = !b.children.empty();
    for (ColliderHandle* ch : b.children)
        if (ch->shape->getShapeType() != BOX_SHAPE_PROXYTYPE) b.allBoxes = false;
    b.compound = std::move(compound); // the old compound is no longer referenced
    KeepLocalBox(b);
    b.lastPosition = t->position();
    b.lastRotation = t->rotation();
    b.shapeDirty = false;
    ApplyBodySettings(b);
    AddBodyToWorld(b);
    // A new shape may no longer rest where the old one did.
    if (!b.appliedKinematic) b.body->activate(true);
}

void PhysicsWorld::SyncBodies(bool poses) {
    for (auto& bp : _bodies) {
        BodyHandle& b = *bp;
        Rigidbody* rb = b.rigidbody;
        if (rb->centerOfMass.x != b.appliedCom.x || rb->centerOfMass.y != b.appliedCom.y ||
            rb->centerOfMass.z != b.appliedCom.z)
            b.shapeDirty = true;
        if (b.shapeDirty || !b.body) {
            RebuildCompound(b);
            continue;
        }
        if (rb->mass != b.appliedMass || rb->isKinematic != b.appliedKinematic ||
            int(rb->constraints) != b.appliedConstraints)
            ApplyBodySettings(b);
        if (!poses) continue;
        Transform* t = b.transform;
        if (b.appliedKinematic && !rb->_hasMovePosition && !rb->_hasMoveRotation) {
            // The common kinematic case, a body its transform moves (traffic on a path): the
            // pose is noted, to be placed (a teleport of both poses: no sweep, no velocity from
            // the jump) when something reads it, and the broadphase box checked.
            const Vector3 p = t->position();
            const Quaternion q = t->rotation();
            if (b.moveVelocity) StopKinematicVelocity(b);
            if (SamePose(p, q, b.lastPosition, b.lastRotation)) continue;
            const Vector3 origin = BodyOrigin(*b.transform, p, q, b.appliedCom);
            b.lastPosition = p;
            b.lastRotation = q;
            b.poseOrigin = origin;
            b.stale = true;
            // No wake: kinematic bodies never sleep (ApplyBodySettings made them so, and only
            // it changes their activation state).
            if (b.inWorld) KeepKinematicBox(b, origin);
            if (eagerPoses) EnsurePosed(b);
            continue;
        }
        EnsurePosed(b); // a pose from code starts where the transform last put the body
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        bool codeMoved = !SamePose(p, q, b.lastPosition, b.lastRotation);
        if (rb->_hasMovePosition) p = rb->_movePosition;
        if (rb->_hasMoveRotation) q = rb->_moveRotation.normalized();
        if (!codeMoved && !rb->_hasMovePosition && !rb->_hasMoveRotation) continue;
        btTransform pose = BodyPose(rb, p, q, b.appliedCom);
        if (b.appliedKinematic && !codeMoved) {
            // The move's own velocity, for what touches the body during the step: the solver
            // carries what rests on it and pushes what it meets at that speed. A second sync
            // before the step finds the body there already and keeps it.
            const btTransform& from = b.body->getWorldTransform();
            if (!(pose == from)) {
                btVector3 linear, angular;
                btTransformUtil::calculateVelocity(from, pose, Time::fixedDeltaTime(), linear, angular);
                b.body->setLinearVelocity(linear);
                b.body->setAngularVelocity(angular);
                b.moveVelocity = true;
                b.moveVelocityStep = _stepCount;
            } else if (b.moveVelocity && b.moveVelocityStep != _stepCount) {
                StopKinematicVelocity(b); // asked to stay where it stands
            }
        } else if (b.moveVelocity) {
            StopKinematicVelocity(b); // set down by its transform: a jump, not a move
        }
        b.body->setWorldTransform(pose);
        if (!b.appliedKinematic || codeMoved) {
            // A teleport: no sweep, no velocity from the jump.
            b.body->setInterpolationWorldTransform(pose);
        }
        b.body->activate(true);
        if (b.inWorld) UpdateBodyBox(b);
        if (!rb->_hasMovePosition && !rb->_hasMoveRotation) {
            b.lastPosition = p;
            b.lastRotation = q;
        }
    }
}

} // namespace engine::detail
