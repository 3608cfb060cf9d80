// Component lookup by type: bases, interfaces mixed in before the component base (a T part
// that does not sit at the component's address), removal, replacement of the Transform and
// searches through children and parents. None of these types is registered.
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class ComponentLookupTest : public testsupport::EngineTest {};

// Car and Truck share this base, so a lookup for Vehicle has to find either of them without an
// exact type match.
class Vehicle : public MonoBehaviour {};
class Car : public Vehicle {};
class Truck : public Vehicle {};

// An interface laid out ahead of the component base, so its part is at a non-zero offset.
struct Damageable {
    virtual ~Damageable() = default;
    virtual int Health() const = 0;
    // Makes the interface larger than a bare virtual table pointer, so a cast that forgets to
    // adjust the address lands well off the part it wants.
    int padding[5] = {};
};
// The interface comes first here, so the MonoBehaviour part sits further into the object and a
// Component pointer has to move back to reach Damageable.
class Crate : public Damageable, public MonoBehaviour {
public:
    int Health() const override { return 7; }
};
// The opposite order of bases: from the component part to Damageable the pointer moves forward, so
// one fixed adjustment cannot serve both classes.
class Barrel : public MonoBehaviour, public Damageable {
public:
    int Health() const override { return 3; }
};

class Wide : public Transform {};

TEST_F(ComponentLookupTest, FindsExactTypesBasesAndInterfacesAtAnyOffset) {
    GameObject* go = GameObject::Create("Pile");
    // The order of adding matters: a lookup by base returns the first match, so Vehicle gives the
    // truck although a car is there too.
    auto* truck = go->AddComponent<Truck>();
    auto* crate = go->AddComponent<Crate>();
    auto* car = go->AddComponent<Car>();
    auto* barrel = go->AddComponent<Barrel>();

    // Asked twice: the first answer comes from the type system, the second from the table.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(go->GetComponent<Car>(), car);
        EXPECT_EQ(go->GetComponent<Vehicle>(), truck);
        EXPECT_EQ(go->GetComponent<MonoBehaviour>(), truck);
        // The transform comes before all added components, so it answers for the common base.
        EXPECT_EQ(go->GetComponent<Component>(), go->transform());
        EXPECT_EQ(go->GetComponents<Vehicle>(), (std::vector<Vehicle*>{truck, car}));
        Damageable* d = go->GetComponent<Damageable>();
        // The cast moves the crate's address to its Damageable part, which is the address the
        // lookup must return.
        ASSERT_EQ(d, static_cast<Damageable*>(crate));
        EXPECT_EQ(d->Health(), 7);
        std::vector<Damageable*> all = go->GetComponents<Damageable>();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[1], static_cast<Damageable*>(barrel));
        EXPECT_EQ(all[1]->Health(), 3);
        EXPECT_EQ(CastTo<Damageable>(static_cast<Component*>(barrel)), static_cast<Damageable*>(barrel));
        EXPECT_EQ(CastTo<Car>(static_cast<Component*>(truck)), nullptr);
        // A miss is asked for twice as well, so a remembered "not found" must also read as null.
        EXPECT_EQ(go->GetComponent<Wide>(), nullptr);
    }
}

TEST_F(ComponentLookupTest, RemovalAndTransformReplacementKeepLookupsInStep) {
    GameObject* go = GameObject::Create("Pile");
    auto* truck = go->AddComponent<Truck>();
    auto* car = go->AddComponent<Car>();
    auto* crate = go->AddComponent<Crate>();
    // Asked before the removal, so an answer remembered from here would show up as a stale pointer
    // below.
    EXPECT_EQ(go->GetComponent<Vehicle>(), truck);

    Object::DestroyImmediate(truck);
    EXPECT_EQ(go->GetComponent<Vehicle>(), car);
    EXPECT_EQ(go->GetComponent<Truck>(), nullptr);
    EXPECT_EQ(go->GetComponent<Damageable>(), static_cast<Damageable*>(crate));

    // A component derived from Transform takes the place of the existing one instead of joining
    // it; the other components stay.
    Wide* wide = go->AddComponent<Wide>();
    EXPECT_EQ(go->transform(), wide);
    EXPECT_EQ(go->GetComponent<Wide>(), wide);
    EXPECT_EQ(go->GetComponent<Transform>(), wide);
    EXPECT_EQ(go->GetComponent<Car>(), car);
}

TEST_F(ComponentLookupTest, ChildAndParentSearchesFollowTheHierarchyAndActivation) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* a1 = GameObject::Create("A1", a->transform());
    GameObject* b = GameObject::Create("B", root->transform());
    auto* carA1 = a1->AddComponent<Car>();
    auto* truckB = b->AddComponent<Truck>();
    // Added last but expected first below: results follow the hierarchy, parent before children
    // and siblings in order, not the order of creation.
    auto* carRoot = root->AddComponent<Car>();

    EXPECT_EQ(root->GetComponentsInChildren<Vehicle>(), (std::vector<Vehicle*>{carRoot, carA1, truckB}));
    EXPECT_EQ(a->GetComponentInChildren<Vehicle>(), carA1);
    // The search up starts at the object itself, so A1 finds its own car and not the root's.
    EXPECT_EQ(a1->GetComponentInParent<Car>(), carA1);
    EXPECT_EQ(a->GetComponentInParent<Vehicle>(), carRoot);

    // A1 itself is not switched off, yet its car disappears from the results because its parent is
    // inactive. Passing true brings it back.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Vehicle>(), (std::vector<Vehicle*>{carRoot, truckB}));
    EXPECT_EQ(root->GetComponentsInChildren<Vehicle>(true), (std::vector<Vehicle*>{carRoot, carA1, truckB}));
    EXPECT_EQ(a->GetComponentInChildren<Vehicle>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Vehicle>(true), carA1);

    // Under the active B, A1 counts as active again and is found without the flag.
    a1->transform()->SetParent(b->transform());
    EXPECT_EQ(b->GetComponentsInChildren<Vehicle>(), (std::vector<Vehicle*>{truckB, carA1}));
    EXPECT_EQ(FindObjectOfType<Truck>(), truckB);
    EXPECT_EQ(GameObject::FindObjectsOfType<Car>().size(), 2u);
}

} // namespace
