// The fixed step of the physics world and the contact callbacks that follow it.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>

namespace engine::detail {

void WheelStepBody(BodyHandle& body, float dt, btDiscreteDynamicsWorld& world, bool reverse);

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0.0f) return;
    Sync(true);
    ApplyPendingForces(dt);
    StepWheels(dt);
    for (auto& b : _bodies) {
        if (!b->body || !b->inWorld || b->appliedKinematic) continue;
        // Drag as v ← v·(1 − drag·dt), clamped at 0, on the velocity the step starts from.
        Rigidbody* rb = b->rigidbody;
        float lin = std::max(0.0f, 1.0f - rb->drag * dt);
        float ang = std::max(0.0f, 1.0f - rb->angularDrag * dt);
        if (lin != 1.0f) b->body->setLinearVelocity(b->body->getLinearVelocity() * lin);
        if (ang != 1.0f) b->body->setAngularVelocity(b->body->getAngularVelocity() * ang);
        b->preStepVelocity = b->body->getLinearVelocity();
    }
    // One step of exactly dt: no sub-steps, no interpolation.
    _boxTriggerOverlaps.clear();
    _world->stepSimulation(dt, 0, dt);
    WriteBackPoses();
    CollectAndDispatchContacts();
}

void PhysicsWorld::ApplyPendingForces(float dt) {
    for (auto& bp : _bodies) {
        BodyHandle& b = *bp;
        Rigidbody* rb = b.rigidbody;
        if (!b.body) continue;
        if (!rb->_pendingAny && !rb->_wakeRequest && !rb->_sleepRequest) continue; // nothing asked
        rb->_pendingAny = false;
        bool any = rb->_pendingForce.sqrMagnitude() > 0 || rb->_pendingAccel.sqrMagnitude() > 0 ||
                   rb->_pendingImpulse.sqrMagnitude() > 0 || rb->_pendingLinear.sqrMagnitude() > 0 ||
                   rb->_pendingTorque.sqrMagnitude() > 0 || rb->_pendingAngAccel.sqrMagnitude() > 0 ||
                   rb->_pendingTorqueImpulse.sqrMagnitude() > 0 || rb->_pendingAngular.sqrMagnitude() > 0;
        if (!any && !rb->_wakeRequest && !rb->_sleepRequest) continue; // the common case: nothing asked
        if (any && !b.appliedKinematic) {
            float m = std::max(rb->mass, 1e-7f);
            Vector3 dv = (rb->_pendingForce / m + rb->_pendingAccel) * dt + rb->_pendingImpulse / m +
                         rb->_pendingLinear;
            btVector3 dw = b.body->getInvInertiaTensorWorld() *
                               ToBt(rb->_pendingTorque * dt + rb->_pendingTorqueImpulse) +
                           ToBt(rb->_pendingAngAccel * dt + rb->_pendingAngular);
            b.body->setLinearVelocity(b.body->getLinearVelocity() + ToBt(dv) * b.body->getLinearFactor());
            b.body->setAngularVelocity(b.body->getAngularVelocity() + dw * b.body->getAngularFactor());
            b.body->activate(true);
        }
        rb->_pendingForce = rb->_pendingAccel = rb->_pendingImpulse = rb->_pendingLinear = Vector3::zero();
        rb->_pendingTorque = rb->_pendingAngAccel = rb->_pendingTorqueImpulse = rb->_pendingAngular =
            Vector3::zero();
        if (rb->_wakeRequest) b.body->activate(true);
        if (rb->_sleepRequest && !b.appliedKinematic && !b.hasWheels) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
            b.body->setActivationState(ISLAND_SLEEPING);
        }
        rb->_wakeRequest = rb->_sleepRequest = false;
    }
}

void PhysicsWorld::StepWheels(float dt) {
    // Only bodies that wheels hold (or held last step) have anything to do here: the list of
    // those is kept in the world's order, found again from every body once bodies joined or
    // left, and whenever a body gains its first wheel.
    auto relist = [this] {
        _wheeled.clear();
        for (auto& b : _bodies)
            if (b->hasWheels || !b->wheels.empty()) _wheeled.push_back(b.get());
    };
    if (_wheeledVersion != _bodyVersion) {
        relist();
        _wheeledVersion = _bodyVersion;
    }
    for (BodyHandle* b : _wheeled)
        b->wheels.clear();
    // Group the wheels by body, in the order the wheels joined the world.
    bool gained = false;
    for (WheelCollider* w : _wheels) {
        if (w->_parentBodyVersion != GameObject::hierarchyVersion()) {
            w->_parentBody = w->GetComponentInParent<Rigidbody>();
            w->_parentBodyVersion = GameObject::hierarchyVersion();
        }
        Rigidbody* rb = w->_parentBody;
        BodyHandle* b = rb ? rb->handle() : nullptr;
        if (b && b->body && b->inWorld) {
            gained = gained || !b->hasWheels;
            b->wheels.push_back(w);
        } else {
            w->_grounded = false;
            w->_hit = WheelHit{};
        }
    }
    if (gained) relist();
    size_t kept = 0;
    for (BodyHandle* b : _wheeled) {
        bool has = !b->wheels.empty();
        if (has != b->hasWheels && b->body) {
            b->hasWheels = has;
            ApplyBodySettings(*b); // wheeled bodies never sleep: the wheels hold them at rest
        }
        if (has) WheelStepBody(*b, dt, *_world, (_stepCount & 1) != 0);
        if (b->hasWheels) _wheeled[kept++] = b;
    }
    _wheeled.resize(kept);
}

void PhysicsWorld::WriteBackPoses() {
    for (auto& bp : _bodies) {
        BodyHandle& b = *bp;
        Rigidbody* rb = b.rigidbody;
        if (!b.body || !b.inWorld) continue;
        // A kinematic body that code placed through its transform is where the sync put it
        // (and its last pose was noted there).
        if (b.appliedKinematic && !rb->_hasMovePosition && !rb->_hasMoveRotation) continue;
        Transform* t = b.transform;
        if (b.appliedKinematic) {
            // A kinematic body moved by MovePosition/MoveRotation arrives at its target.
            if (rb->_hasMovePosition) t->SetPosition(rb->_movePosition);
            if (rb->_hasMoveRotation) t->SetRotation(rb->_moveRotation);
        } else if (b.body->isActive() || rb->_hasMovePosition || rb->_hasMoveRotation) {
            const btTransform& w = b.body->getWorldTransform();
            Quaternion q = FromBt(w.getRotation());
            Vector3 shift = Vector3::Scale(t->lossyScale(), b.appliedCom);
            t->SetPosition(FromBt(w.getOrigin()) - q * shift);
            t->SetRotation(q);
        }
        rb->_hasMovePosition = rb->_hasMoveRotation = false;
        b.lastPosition = t->position();
        b.lastRotation = t->rotation();
    }
}

// ---- contacts ----

namespace {
// Bullet keeps points a little apart in its manifolds; these count as touching.
constexpr float kTouchDistance = 0.005f;

void SendToReceivers(Collider* self, const std::function<void(MonoBehaviour*)>& call) {
    // The collider's object hears it, and its rigid body's object when that is another one.
    // Both are held by Refs: a receiver may destroy either of them (or the other side).
    Ref<GameObject> targets[2] = {Ref<GameObject>(self->gameObject()), {}};
    if (Rigidbody* rb = self->attachedRigidbody())
        if (rb->gameObject() != self->gameObject()) targets[1] = Ref<GameObject>(rb->gameObject());
    for (const Ref<GameObject>& goRef : targets) {
        GameObject* go = goRef.get();
        if (!go) continue;
        // The receivers as the call begins (one added by a receiver waits for the next
        // event); an object rarely has more than a few, so they are listed on the stack.
        constexpr size_t kInline = 8;
        Ref<MonoBehaviour> inlineReceivers[kInline];
        std::vector<Ref<MonoBehaviour>> moreReceivers;
        size_t count = 0;
        for (auto& c : go->components())
            if (auto* mb = CastTo<MonoBehaviour>(c.get())) {
                if (count < kInline)
                    inlineReceivers[count] = Ref<MonoBehaviour>(mb);
                else
                    moreReceivers.emplace_back(mb);
                ++count;
            }
        for (size_t i = 0; i < count; ++i) {
            if (!goRef || !goRef->activeInHierarchy()) break;
            const Ref<MonoBehaviour>& r = i < kInline ? inlineReceivers[i] : moreReceivers[i - kInline];
            if (MonoBehaviour* mb = r.get()) Engine::SafeCall("physics callback", [&] { call(mb); });
        }
    }
}

Collision MakeCollision(const ContactEvent& e, bool forA) {
    Collision c;
    Collider* other = forA ? e.b.get() : e.a.get();
    c.collider = Ref<Collider>(other);
    c.rigidbody = forA ? e.rbB : e.rbA;
    if (other) {
        c.gameObject = Ref<GameObject>(other->gameObject());
        Rigidbody* rb = c.rigidbody.get();
        c.transform = Ref<Transform>(rb ? rb->transform() : other->transform());
    }
    c.relativeVelocity = forA ? e.velB - e.velA : e.velA - e.velB;
    c.contacts = e.contacts;
    if (!forA)
        for (auto& p : c.contacts) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
    return c;
}
} // namespace

void PhysicsWorld::CollectAndDispatchContacts() {
    ++_stepCount;
    // The lists are the world's, kept from step to step; taken out while in use, so that a
    // step run from inside a callback would start from empty ones of its own.
    std::vector<FoundPair> found;
    found.swap(_foundPairs);
    std::vector<ContactEvent> events;
    events.swap(_events);
    found.clear();
    events.clear();
    // A handful of pairs is searched in the list itself; past that through an index.
    constexpr size_t kLinearPairs = 16;
    std::unordered_map<PairKey, size_t, PairKeyHash> index;
    auto findPair = [&](const PairKey& key) -> FoundPair* {
        if (found.size() <= kLinearPairs) {
            for (FoundPair& f : found)
                if (f.key == key) return &f;
            return nullptr;
        }
        if (index.empty())
            for (size_t i = 0; i < found.size(); ++i)
                index.emplace(found[i].key, i);
        auto it = index.find(key);
        return it == index.end() ? nullptr : &found[it->second];
    };

    // The pair of two colliders found touching, made once per step.
    auto pairOf = [&](ColliderHandle* h0, ColliderHandle* h1, bool trigger, bool& swap) -> FoundPair* {
        if (!h0 || !h1 || h0 == h1) return nullptr;
        // Triggers need a rigid body on one side (the broadphase masks make sure of it for
        // whole objects; this covers a body's trigger against a static one).
        if (trigger && !h0->attached && !h1->attached) return nullptr;
        int id0 = h0->collider->GetInstanceID(), id1 = h1->collider->GetInstanceID();
        swap = id1 < id0;
        PairKey key{swap ? id1 : id0, swap ? id0 : id1};
        if (FoundPair* f = findPair(key)) return f;
        found.push_back({key, swap ? h1 : h0, swap ? h0 : h1, trigger, {}});
        if (!index.empty()) index.emplace(key, found.size() - 1);
        return &found.back();
    };
    for (auto [h0, h1] : _boxTriggerOverlaps) {
        bool swap = false;
        pairOf(h0, h1, true, swap);
    }
    _boxTriggerOverlaps.clear(); // callbacks below may remove the colliders it names

    int n = _dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        bool trigger = ((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                        btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            float dist = float(pt.getDistance());
            if (dist > (trigger ? 0.0f : kTouchDistance)) continue;
            bool swap = false;
            FoundPair* fp =
                pairOf(ResolveHandle(o0, pt.m_index0), ResolveHandle(o1, pt.m_index1), trigger, swap);
            if (!fp) continue;
            FoundPair& f = *fp;
            if (!trigger) {
                ContactPoint cp;
                cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body1 towards body0.
                Vector3 normal = FromBt(pt.m_normalWorldOnB);
                cp.normal = swap ? -normal : normal;
                cp.separation = dist;
                cp.thisCollider = Ref<Collider>(f.a->collider);
                cp.otherCollider = Ref<Collider>(f.b->collider);
                f.contacts.push_back(std::move(cp));
            }
        }
    }

    auto velocityOf = [](ColliderHandle* h, bool preStep) -> Vector3 {
        Rigidbody* rb = h->attached;
        BodyHandle* b = rb ? rb->handle() : nullptr;
        if (!b || !b->body) return {};
        return FromBt(preStep ? b->preStepVelocity : b->body->getLinearVelocity());
    };

    for (FoundPair& f : found) {
        auto it = _pairs.find(f.key);
        bool entering = it == _pairs.end();
        if (entering) {
            PairState s;
            s.a = Ref<Collider>(f.a->collider);
            s.b = Ref<Collider>(f.b->collider);
            s.trigger = f.trigger;
            s.sequence = ++_pairSequence;
            it = _pairs.emplace(f.key, s).first;
        }
        it->second.seenStep = _stepCount;
        ContactEvent e{entering ? EventKind::Enter : EventKind::Stay,
                       f.trigger,
                       it->second.sequence,
                       it->second.a,
                       it->second.b,
                       Ref<Rigidbody>(f.a->attached),
                       Ref<Rigidbody>(f.b->attached),
                       velocityOf(f.a, entering),
                       velocityOf(f.b, entering),
                       std::move(f.contacts)};
        events.push_back(std::move(e));
    }
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (it->second.seenStep != _stepCount) {
            ContactEvent e{EventKind::Exit,
                           it->second.trigger,
                           it->second.sequence,
                           it->second.a,
                           it->second.b,
                           {},
                           {},
                           {},
                           {},
                           {}};
            if (Collider* a = e.a.get()) e.rbA = Ref<Rigidbody>(a->attachedRigidbody());
            if (Collider* b = e.b.get()) e.rbB = Ref<Rigidbody>(b->attachedRigidbody());
            if (e.a && e.a->handle()) e.velA = velocityOf(e.a->handle(), false);
            if (e.b && e.b->handle()) e.velB = velocityOf(e.b->handle(), false);
            events.push_back(std::move(e));
            it = _pairs.erase(it);
        } else {
            ++it;
        }
    }
    // Triggers before collisions; enter, stay, exit; then in the order the pairs first met.
    std::sort(events.begin(), events.end(), [](const ContactEvent& x, const ContactEvent& y) {
        if (x.trigger != y.trigger) return x.trigger;
        if (x.kind != y.kind) return int(x.kind) < int(y.kind);
        return x.sequence < y.sequence;
    });

    for (const ContactEvent& e : events) {
        if (!e.a || !e.b) continue;
        if (e.trigger) {
            // The other collider is looked up before each call: an earlier receiver may
            // have destroyed it.
            auto fire = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
                SendToReceivers(self.get(), [&](MonoBehaviour* mb) {
                    Collider* o = other.get();
                    if (!o) return;
                    if (e.kind == EventKind::Enter)
                        mb->OnTriggerEnter(o);
                    else if (e.kind == EventKind::Stay)
                        mb->OnTriggerStay(o);
                    else
                        mb->OnTriggerExit(o);
                });
            };
            fire(e.a, e.b);
            if (e.a && e.b) fire(e.b, e.a);
        } else {
            for (int side = 0; side < 2; ++side) {
                Collider* self = side == 0 ? e.a.get() : e.b.get();
                if (!self) continue;
                Collision c = MakeCollision(e, side == 0);
                SendToReceivers(self, [&](MonoBehaviour* mb) {
                    if (e.kind == EventKind::Enter)
                        mb->OnCollisionEnter(c);
                    else if (e.kind == EventKind::Stay)
                        mb->OnCollisionStay(c);
                    else
                        mb->OnCollisionExit(c);
                });
            }
        }
    }
    events.clear(); // lets go of the colliders and bodies now
    found.clear();
    _events.swap(events);
    _foundPairs.swap(found);
}

// ---- box trigger overlaps ----

bool BoxesOverlap(const btTransform& a, const btVector3& ha, const btTransform& b, const btVector3& hb) {
    // The fifteen candidate axes of two oriented boxes: three faces of each, nine edge pairs.
    // R takes b's axes into a's frame; the small epsilon keeps near-parallel edge pairs from
    // making up an axis out of rounding (they then count as touching).
    const btMatrix3x3 R = a.getBasis().transposeTimes(b.getBasis());
    const btVector3 t = (b.getOrigin() - a.getOrigin()) * a.getBasis(); // in a's frame
    constexpr btScalar kEps = btScalar(1e-6);
    btMatrix3x3 absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            absR[i][j] = btFabs(R[i][j]) + kEps;
    for (int i = 0; i < 3; ++i) {
        btScalar rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (btFabs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        btScalar ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        btScalar d = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (btFabs(d) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            btScalar ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            btScalar rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            btScalar d = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (btFabs(d) > ra + rb) return false;
        }
    }
    return true;
}

namespace {
// The object's shapes are boxes only: a standalone box, or a body whose children all are.
bool AllBoxes(const btCollisionObject* o) {
    auto* owner = static_cast<const ObjectOwner*>(o->getUserPointer());
    if (!owner) return false;
    if (owner->body)
        return owner->body->allBoxes && owner->body->compound &&
               o->getCollisionShape() == owner->body->compound.get();
    return o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

// Calls f(child index, world pose, half extents) for each box of an object AllBoxes accepted.
template <class F> void ForEachBox(const btCollisionObject* o, F&& f) {
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& pose = o->getWorldTransform();
    if (!shape->isCompound()) {
        f(-1, pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
        return;
    }
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        f(i, pose * compound->getChildTransform(i),
          static_cast<const btBoxShape*>(compound->getChildShape(i))->getHalfExtentsWithMargin());
}

// A stale body's shapes lie within its bound around the pose the sync noted; when that bound
// stays clear of the other object's broadphase box, none of them can touch the other's.
bool BoundClear(const btCollisionObject* o, const btCollisionObject* other) {
    const BodyHandle* stale = StaleBodyOf(o);
    if (!stale) return false;
    const BodyHandle& b = *stale;
    const btBroadphaseProxy* proxy = other->getBroadphaseHandle();
    if (!proxy) return false;
    float d2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float c = b.poseOrigin[i];
        const float lo = float(proxy->m_aabbMin[i]), hi = float(proxy->m_aabbMax[i]);
        const float d = c < lo ? lo - c : (c > hi ? c - hi : 0.0f);
        d2 += d * d;
    }
    return d2 > b.boundRadius * b.boundRadius;
}
} // namespace

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    bool trigger = ((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                    btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    if (!trigger || !AllBoxes(o0) || !AllBoxes(o1)) {
        // Contacts, their manifolds and the solver read both poses.
        EnsurePosed(o0);
        EnsurePosed(o1);
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (pair.m_algorithm) { // made before (it holds a manifold this pair no longer needs)
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
    if (!dispatcher.needsCollision(o0, o1)) return;
    // Most such pairs are a car passing near a zone: apart before either needs its pose.
    if (BoundClear(o0, o1) || BoundClear(o1, o0)) return;
    EnsurePosed(o0);
    EnsurePosed(o1);
    static_cast<WorldDispatcher&>(dispatcher).world->TestBoxTrigger(o0, o1);
}

void PhysicsWorld::TestBoxTrigger(const btCollisionObject* o0, const btCollisionObject* o1) {
    ForEachBox(o0, [&](int i0, const btTransform& p0, const btVector3& h0) {
        const btScalar r0 = h0.length();
        ForEachBox(o1, [&](int i1, const btTransform& p1, const btVector3& h1) {
            // Bounding spheres first: most pairs the padded broadphase boxes let through are
            // metres apart.
            const btScalar r = r0 + h1.length();
            if ((p1.getOrigin() - p0.getOrigin()).length2() > r * r) return;
            if (!BoxesOverlap(p0, h0, p1, h1)) return;
            ColliderHandle* c0 = ResolveHandle(o0, i0);
            ColliderHandle* c1 = ResolveHandle(o1, i1);
            if (c0 && c1) _boxTriggerOverlaps.emplace_back(c0, c1);
        });
    });
}

ColliderHandle* PhysicsWorld::ResolveHandle(const btCollisionObject* obj, int childIndex) {
    auto* owner = static_cast<ObjectOwner*>(obj->getUserPointer());
    if (!owner) return nullptr;
    if (owner->collider) return owner->collider;
    if (owner->body) {
        auto& ch = owner->body->children;
        if (childIndex >= 0 && size_t(childIndex) < ch.size()) return ch[size_t(childIndex)];
        if (ch.size() == 1) return ch[0];
    }
    return nullptr;
}

void PhysicsWorld::RefineBoxHit(const btCollisionObject* obj, int childIndex, const btVector3& from,
                                const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btCollisionShape* shape = obj->getCollisionShape();
    btTransform pose = obj->getWorldTransform();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return;
        shape = compound->getChildShape(childIndex);
        pose = pose * compound->getChildTransform(childIndex);
    }
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return;
    btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    btTransform inv = pose.inverse();
    btVector3 a = inv * from, b = inv * to, hit = a.lerp(b, fraction);
    // The face the hit lies on is the axis where the point is relatively farthest out.
    int axis = 0;
    float best = -1.0f;
    for (int i = 0; i < 3; ++i) {
        float r = half[i] > 0 ? float(btFabs(hit[i]) / half[i]) : 0.0f;
        if (r > best) {
            best = r;
            axis = i;
        }
    }
    float side = hit[axis] >= 0 ? 1.0f : -1.0f;
    float d = float(b[axis] - a[axis]);
    if (btFabs(d) < 1e-9f) return;
    float t = float((side * half[axis] - a[axis]) / d);
    if (t >= 0.0f && t <= 1.0f) fraction = t;
    btVector3 local(0, 0, 0);
    local[axis] = side;
    normal = pose.getBasis() * local;
}

Collider* PhysicsWorld::Resolve(const btCollisionObject* obj, int childIndex) {
    ColliderHandle* h = ResolveHandle(obj, childIndex);
    return h ? h->collider : nullptr;
}

} // namespace engine::detail
