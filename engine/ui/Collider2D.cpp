/*
 * Finds which 2D colliders overlap and tells the behaviours on both sides when an overlap starts
 * or ends. Colliders list themselves in UiModule while enabled. Each StepTriggers2D call tests the
 * pairs among them, compares the result with the contacts kept from the previous call, and sends
 * exits for lost pairs and then enters for new ones. Shapes are compared as world-space polygons
 * from GetWorldPolygon, so position, rotation and scale all count.
 */
#include "engine/ui/Collider2D.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {

std::vector<Collider2D*>& Enabled() {
    return UiModule::Get().colliders2D;
}

using Contact = Contact2D;
// Overlapping pairs from the last check, keyed by the colliders' instance ids (lower first).
std::map<std::pair<int, int>, Contact>& Contacts() {
    return UiModule::Get().contacts2D;
}

/// Projects a polygon onto an axis.
void Project(const Vector2* p, int n, Vector2 axis, float& lo, float& hi) {
    // Seeds both bounds from the first point, so n must be at least 1; Overlap checks that before
    // it gets here.
    lo = hi = Vector2::Dot(p[0], axis);
    for (int i = 1; i < n; ++i) {
        float d = Vector2::Dot(p[i], axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

/// Separating-axis test of two convex polygons; touching edges do not count as overlap.
bool PolygonsOverlap(const Vector2* a, int na, const Vector2* b, int nb) {
    // Tries the edge normals of both polygons, since the separating axis may belong to either; one
    // axis with a gap settles the answer.
    for (int pass = 0; pass < 2; ++pass) {
        const Vector2* p = pass == 0 ? a : b;
        int n = pass == 0 ? na : nb;
        for (int i = 0; i < n; ++i) {
            Vector2 e = p[(i + 1) % n] - p[i];
            Vector2 axis(-e.y, e.x);
            // A zero-length edge, as in a box of zero width, gives a zero axis. Everything would
            // project to 0 on it and look separated.
            if (axis.sqrMagnitude() < 1e-12f) continue;
            float alo, ahi, blo, bhi;
            Project(a, na, axis, alo, ahi);
            Project(b, nb, axis, blo, bhi);
            // Spans 0..1 and 1..2 only touch, and 1 <= 1 reports them as apart.
            if (ahi <= blo || bhi <= alo) return false;
        }
    }
    return true;
}

bool Participates(const Collider2D* c) {
    return c->isActiveAndEnabled();
}

/// Whether the engine's rule lets the pair report: a trigger involved, a moving body involved,
/// and not two colliders of one body.
bool CanTrigger(const Collider2D* a, const Collider2D* b) {
    if (!a->isTrigger && !b->isTrigger) return false;
    Rigidbody2D* ra = a->attachedRigidbody();
    Rigidbody2D* rb = b->attachedRigidbody();
    // One body that is not simulated silences the pair, whatever the other collider is.
    if (ra && !ra->simulated) return false;
    if (rb && !rb->simulated) return false;
    bool movingA = ra && ra->bodyType != RigidbodyType2D::Static;
    bool movingB = rb && rb->bodyType != RigidbodyType2D::Static;
    if (!movingA && !movingB) return false;
    // The null test matters: two colliders without a body would otherwise count as sharing one.
    return !(ra && ra == rb);
}

/// Calls f on every behaviour of the collider's object and, when the body sits on another
/// object, on that one's too (disabled behaviours included, as physics callbacks are).
template <class F> void Notify(Collider2D* self, F&& f) {
    // Targets are gathered as Refs before the first call, because a callback may add or destroy
    // behaviours; those gone by their turn are skipped.
    std::vector<Ref<MonoBehaviour>> targets;
    auto collect = [&](GameObject* go) {
        if (!go || go->destroyRequested()) return;
        for (auto* b : go->GetComponents<MonoBehaviour>())
            targets.emplace_back(b);
    };
    collect(self->gameObject());
    // A body on the collider's own object is left out here, or its behaviours would be called
    // twice.
    if (Rigidbody2D* body = self->attachedRigidbody(); body && body->gameObject() != self->gameObject())
        collect(body->gameObject());
    for (auto& t : targets)
        if (MonoBehaviour* b = t.get()) Engine::SafeCall("2D trigger", [&] { f(*b); });
}

void SendEnter(Collider2D* a, Collider2D* b) {
    Notify(a, [b](MonoBehaviour& m) { m.OnTriggerEnter2D(b); });
    Notify(b, [a](MonoBehaviour& m) { m.OnTriggerEnter2D(a); });
}

void SendExit(Collider2D* a, Collider2D* b) {
    // Objects torn down at shutdown get no more callbacks.
    if (a && b && Application::isPlaying()) {
        Notify(a, [b](MonoBehaviour& m) { m.OnTriggerExit2D(b); });
        Notify(b, [a](MonoBehaviour& m) { m.OnTriggerExit2D(a); });
    }
}

} // namespace

Collider2D::~Collider2D() {
    std::erase(Enabled(), this);
}

void Collider2D::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Collider2D::OnDisable() {
    std::erase(Enabled(), this);
    // A collider that stops taking part leaves its overlaps now.
    auto& contacts = Contacts();
    for (auto it = contacts.begin(); it != contacts.end();) {
        Collider2D* a = it->second.a.get();
        Collider2D* b = it->second.b.get();
        if (a == this || b == this) {
            Contact c = it->second;
            it = contacts.erase(it);
            SendExit(c.a.get(), c.b.get());
        } else {
            ++it;
        }
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody2D>();
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    Vector2 poly[4];
    int n = GetWorldPolygon(poly);
    for (int i = 0; i < n; ++i) {
        Vector2 e = poly[(i + 1) % n] - poly[i];
        Vector2 v = p - poly[i];
        // With counter-clockwise corners, a negative cross product puts the point to the right of
        // the edge, hence outside. For the bottom edge (-0.5, -0.5) to (0.5, -0.5) and point (0,
        // -1) it is -0.5. Points on an edge give 0 and count as inside.
        if (e.x * v.y - e.y * v.x < 0.0f) return false;
    }
    return n > 0;
}

bool Collider2D::Overlap(const Collider2D& a, const Collider2D& b) {
    Vector2 pa[4], pb[4];
    int na = a.GetWorldPolygon(pa), nb = b.GetWorldPolygon(pb);
    return na > 0 && nb > 0 && PolygonsOverlap(pa, na, pb, nb);
}

int BoxCollider2D::GetWorldPolygon(Vector2 out[4]) const {
    if (auto* rt = CastTo<RectTransform>(transform())) rt->ResolveWithParents();
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector2 h = size * 0.5f;
    const Vector2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    for (int i = 0; i < 4; ++i) {
        Vector3 w = m.MultiplyPoint3x4({offset.x + local[i].x, offset.y + local[i].y, 0.0f});
        out[i] = {w.x, w.y};
    }
    // A mirrored transform turns the winding; keep it counter-clockwise.
    Vector2 e0 = out[1] - out[0], e1 = out[2] - out[1];
    // Swapping corners 1 and 3 reverses the order while corner 0 stays. OverlapPoint depends on
    // this winding.
    if (e0.x * e1.y - e0.y * e1.x < 0.0f) std::swap(out[1], out[3]);
    return 4;
}

namespace detail {

void StepTriggers2D() {
    std::vector<Collider2D*> all;
    for (Collider2D* c : Enabled())
        if (Participates(c)) all.push_back(c);

    std::map<std::pair<int, int>, Contact> now;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> entered;
    // Starting j after i visits each pair once and never pairs a collider with itself; three
    // colliders make three tests.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            Collider2D* a = all[i];
            Collider2D* b = all[j];
            if (!CanTrigger(a, b) || !Collider2D::Overlap(*a, *b)) continue;
            int ia = a->GetInstanceID(), ib = b->GetInstanceID();
            // Ids and pointers swap together, so ids 9 and 4 are stored under (4, 9) however the
            // list is ordered. Otherwise a changed list order would look like an exit and a new
            // enter.
            if (ia > ib) {
                std::swap(ia, ib);
                std::swap(a, b);
            }
            auto key = std::make_pair(ia, ib);
            now[key] = {a, b};
            // Looks in the previous step's contacts, so a pair that goes on overlapping sends
            // nothing.
            if (!Contacts().count(key)) entered.emplace_back(a, b);
        }
    std::vector<Contact> exited;
    for (auto& [key, c] : Contacts())
        if (!now.count(key)) exited.push_back(c);
    // The new contacts are stored before any callback runs, so a collider disabled from a callback
    // finds current pairs in OnDisable. The loops below use local lists, which such changes do not
    // touch.
    Contacts() = std::move(now);
    for (auto& c : exited)
        SendExit(c.a.get(), c.b.get());
    // An exit callback above may have destroyed one side, so both Refs are tested first.
    for (auto& [a, b] : entered)
        if (a && b) SendEnter(a.get(), b.get());
}

void ResetTriggers2D() {
    // Drops the pairs without sending exits.
    Contacts().clear();
}

} // namespace detail

} // namespace engine
