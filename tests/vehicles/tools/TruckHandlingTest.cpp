// The trucks' handling beside the car's, on flat ground with the keys: time to 40 km/h, top
// speed, braking distance from 40 km/h and the full-lock turning radius at about 15 km/h.
// Each figure is printed; a truck is heavier, slower and turns wider than the car.
#include "tests/vehicles/tools/ToolsTest.h"

#include "vehicles/car/CorvaneCarController.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

#include <cmath>
#include <cstdio>

using namespace engine;

namespace {

// Drives each vehicle template with the keys on flat ground, collects its handling figures and
// compares three trucks with the car. Measure does the work in two runs, each with a newly spawned
// vehicle: a straight one for acceleration, top speed and braking, then a full-lock circle at a
// limited speed. The figures travel back in this struct, and the test asserts mainly on how they
// relate to the car's.
struct Figures {
    // A to40 of -1 means that 40 km/h was never reached. The test asserts that it is positive
    // before comparing, since -1 would otherwise pass for a very quick time.
    float to40 = -1.0f, top = 0.0f, braking = 0.0f, radius = 0.0f, mass = 0.0f;
    int limit = 0;
};

class TruckHandlingTest : public toolstest::ToolsTest {
protected:
    CorvaneCarController* Spawn(const char* name) {
        // Leaves 1000 m in each direction from the start; the 30 s at full throttle and the
        // braking after it must fit into that.
        Box("Ground", {0, -0.5f, 0}, {2000, 1, 2000});
        auto tmpl = Resources::Load(name);
        EXPECT_TRUE(tmpl) << name;
        if (!tmpl) return nullptr;
        GameObject* go = Instantiate(tmpl);
        go->transform()->SetPosition({0, 0.1f, 0});
        auto* c = go->GetComponent<CorvaneCarController>();
        c->useTouchControls = false;
        Simulate(1.5f); // settle on the springs
        return c;
    }
    static float Kmh(const CorvaneCarController* c) {
        // Takes the velocity in the vehicle's own frame, so sideways sliding is left out and
        // reversing is negative. 10 m/s forward gives 36.
        return c->transform()->InverseTransformDirection(c->carRigidbody->velocity()).z * 3.6f;
    }
    Figures Measure(const char* name) {
        Restart();
        Figures f;
        CorvaneCarController* c = Spawn(name);
        if (!c) return f;
        f.mass = c->carRigidbody->mass;
        f.limit = c->maxSpeed;
        Vector3 rest = c->transform()->position();
        // With no key held, a vehicle that rolls by itself would distort each later figure.
        Simulate(1.0f);
        EXPECT_LT(Vector3::Distance(c->transform()->position(), rest), 0.05f) << name << " does not creep";
        ScriptedInput::PressKey(KeyCode::W);
        float t0 = Time::time();
        for (int i = 0; i < 60 * 30; ++i) {
            Step();
            // Only the first crossing is stored, since to40 is no longer negative afterwards.
            if (f.to40 < 0.0f && Kmh(c) >= 40.0f) f.to40 = Time::time() - t0;
            f.top = std::max(f.top, Kmh(c));
        }
        // Slow to 40 and brake.
        ScriptedInput::ReleaseKey(KeyCode::W);
        // Coasts down to 40 without the brake, so that braking starts from about the same speed
        // for each vehicle. The frame count ends the loop if the vehicle never slows enough.
        for (int i = 0; i < 60 * 30 && Kmh(c) > 40.0f; ++i)
            Step();
        ScriptedInput::PressKey(KeyCode::S);
        Vector3 from = c->transform()->position();
        // Ends in the first frame without forward speed, so movement backwards is not added to the
        // distance.
        for (int i = 0; i < 60 * 20 && c->localVelocityZ > 0.0f; ++i)
            Step();
        ScriptedInput::ReleaseKey(KeyCode::S);
        Vector3 d = c->transform()->position() - from;
        // Height is left out, so the body's movement on its springs does not count.
        f.braking = std::sqrt(d.x * d.x + d.z * d.z);

        // Full lock at a steady 15 km/h: radius = speed / turning rate.
        Restart();
        c = Spawn(name);
        // Lowers the controller's own limit, so W can stay pressed and hold a steady speed.
        c->maxSpeed = 15;
        ScriptedInput::PressKey(KeyCode::W);
        ScriptedInput::PressKey(KeyCode::D);
        Simulate(8.0f);
        float yaw0 = c->transform()->eulerAngles().y, speed = 0.0f;
        const int frames = 120;
        for (int i = 0; i < frames; ++i) {
            Step();
            speed += c->carRigidbody->velocity().magnitude();
        }
        // DeltaAngle gives at most half a turn, so the 2 s window must stay below that. At 15 km/h
        // the vehicle covers 8.3 m in that time, which holds for radii above about 2.7 m.
        float turned = Mathf::Abs(Mathf::DeltaAngle(yaw0, c->transform()->eulerAngles().y)) * Mathf::Deg2Rad;
        speed /= float(frames);
        // Distance over angle: 4.17 m/s for 2 s with a turn of 1 radian gives 8.3 m. A vehicle
        // that did not turn gets 0, avoiding a division by zero.
        f.radius = turned > 0.0f ? speed * (frames / 60.0f) / turned : 0.0f;
        ScriptedInput::ReleaseKey(KeyCode::W);
        ScriptedInput::ReleaseKey(KeyCode::D);
        std::printf(
            "handling: %s (%.0f kg): 0-40 km/h %.2f s, top %.1f km/h (limit %d), braking from 40 km/h "
            "%.1f m, full-lock radius at 15 km/h %.1f m\n",
            name, f.mass, f.to40, f.top, f.limit, f.braking, f.radius);
        return f;
    }
};

TEST_F(TruckHandlingTest, TrucksAreHeavierSlowerAndTurnWiderThanTheCar) {
    Figures car = Measure("Vehicles/Car");
    ASSERT_GT(car.to40, 0.0f);
    for (const char* truck : {"Vehicles/CraneTruck", "Vehicles/FireTruck", "Vehicles/TowTruck"}) {
        SCOPED_TRACE(truck);
        Figures f = Measure(truck);
        EXPECT_GT(f.mass, 4.0f * car.mass);
        ASSERT_GT(f.to40, 0.0f) << "reaches 40 km/h";
        EXPECT_GT(f.to40, car.to40) << "slower off the mark";
        EXPECT_LT(f.top, car.top) << "a lower top speed";
        EXPECT_GT(f.radius, car.radius * 1.2f) << "a wider turn";
        EXPECT_LT(f.braking, 40.0f) << "it still stops";
        EXPECT_GT(f.braking, 5.0f);
    }
}

} // namespace
