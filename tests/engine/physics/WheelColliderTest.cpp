// The ray-cast wheel: its friction curve, and a four-wheeled body that must rest, drive,
// brake and hold still the way a player expects.
#include "tests/engine/physics/PhysicsTest.h"

#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <iterator>

using namespace engine;

namespace {

TEST(WheelFrictionCurveTest, TwoHermitePiecesScaledByStiffness) {
    WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    struct Case {
        float slip, value;
    } cases[] = {
        {0.0f, 0.0f},  {0.2f, 0.75f}, // halfway up the first piece: 2t - t² at t = 0.5
        {0.4f, 1.0f},                 // the extremum
        {-0.4f, 1.0f},                // the sign of slip does not matter
        {0.6f, 0.75f},                // halfway between extremum and asymptote
        {0.8f, 0.5f},                 // the asymptote
        {5.0f, 0.5f},                 // flat beyond
    };
    for (const Case& k : cases)
        EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-5f) << k.slip;
    c.stiffness = 0.5f;
    EXPECT_NEAR(c.Evaluate(0.4f), 0.5f, 1e-6f);
    // Rising up to the extremum, falling after it.
    WheelFrictionCurve s{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    for (float x = 0.01f; x < 0.2f; x += 0.01f)
        EXPECT_GT(s.Evaluate(x), s.Evaluate(x - 0.01f));
    for (float x = 0.21f; x < 0.5f; x += 0.01f)
        EXPECT_LE(s.Evaluate(x), s.Evaluate(x - 0.01f));
}

class WheelTest : public testsupport::PhysicsTest {
protected:
    // A 1,200 kg box car, 4 m long, wheels 0.35 m at ±0.8 m and ±1.3 m, with a spring that
    // carries its weight near the middle of the travel.
    Rigidbody* BuildCar(Vector3 position = {0, 0.9f, 0}, Quaternion rotation = Quaternion::identity()) {
        auto* car = GameObject::Create("Car");
        car->transform()->SetPosition(position);
        car->transform()->SetRotation(rotation);
        auto* body = GameObject::Create("Body", car->transform());
        body->transform()->SetLocalPosition({0, 0.4f, 0});
        body->AddComponent<BoxCollider>()->size = {1.8f, 0.8f, 4.0f};
        auto* rb = car->AddComponent<Rigidbody>();
        rb->mass = 1200;
        rb->centerOfMass = {0, 0.2f, 0};
        const char* names[4] = {"FL", "FR", "RL", "RR"};
        for (int i = 0; i < 4; ++i) {
            auto* w = GameObject::Create(names[i], car->transform());
            w->transform()->SetLocalPosition({i % 2 == 0 ? -0.8f : 0.8f, 0.1f, i < 2 ? 1.3f : -1.3f});
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = 0.35f;
            wc->suspensionSpring.spring = 50000;
            wc->suspensionSpring.damper = 5000;
            wheels[i] = wc;
        }
        return rb;
    }
    void SetTorque(float motor, float brake) {
        for (auto* w : wheels) {
            w->motorTorque = motor;
            w->brakeTorque = brake;
        }
    }
    WheelCollider* wheels[4] = {};
};

TEST_F(WheelTest, RestsWithoutCreepOrShake) {
    AddGround();
    Rigidbody* car = BuildCar();
    FixedSteps(150); // settle
    for (auto* w : wheels)
        EXPECT_TRUE(w->isGrounded());
    Vector3 start = car->transform()->position();
    float maxVertical = 0, maxHorizontal = 0;
    int signFlips = 0;
    float lastVy = car->velocity().y;
    for (int i = 0; i < 250; ++i) { // 5 s
        FixedSteps(1);
        Vector3 v = car->velocity();
        maxVertical = std::max(maxVertical, std::fabs(v.y));
        maxHorizontal = std::max(maxHorizontal, std::sqrt(v.x * v.x + v.z * v.z));
        if ((v.y > 1e-4f && lastVy < -1e-4f) || (v.y < -1e-4f && lastVy > 1e-4f)) ++signFlips;
        lastVy = v.y;
    }
    Vector3 end = car->transform()->position();
    EXPECT_LT((Vector3(end.x, 0, end.z) - Vector3(start.x, 0, start.z)).magnitude(), 1e-3f) << "no creep";
    EXPECT_LT(maxVertical, 1e-3f) << "no bounce";
    EXPECT_LT(maxHorizontal, 1e-3f);
    EXPECT_EQ(signFlips, 0) << "no oscillation at the step rate";
    // The weight compresses the springs past the target point, within the travel.
    for (auto* w : wheels) {
        EXPECT_GT(w->compression(), 0.15f);
        EXPECT_LT(w->compression(), 0.3f);
        EXPECT_NEAR(w->rpm(), 0.0f, 0.01f);
    }
}

TEST_F(WheelTest, DefaultWheelsCarryTheWeightLevelAtTheSpringsCompression) {
    // A 1.6 m by 1 m frame on four default wheels: each carries a quarter of the weight, so
    // (compression - 0.3 m · 0.5) · 35,000 N/m = m·g/4, whatever order the wheels are in.
    for (float mass : {100.0f, 400.0f, 1200.0f}) {
        Restart();
        AddGround();
        auto* frame = GameObject::Create("Frame");
        frame->transform()->SetPosition({0, 1, 0});
        frame->AddComponent<BoxCollider>()->size = {1, 0.2f, 2};
        auto* rb = frame->AddComponent<Rigidbody>();
        rb->mass = mass;
        WheelCollider* ws[4];
        for (int i = 0; i < 4; ++i) {
            auto* w = GameObject::Create("Wheel", frame->transform());
            w->transform()->SetLocalPosition({i % 2 ? 0.5f : -0.5f, 0, i < 2 ? 0.8f : -0.8f});
            ws[i] = w->AddComponent<WheelCollider>();
        }
        FixedSteps(300);
        float quarter = mass * 9.81f / 4;
        for (auto* w : ws) {
            EXPECT_NEAR(w->compression(), 0.15f + quarter / 35000, 2e-4f) << mass << " kg";
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            EXPECT_NEAR(hit.force, quarter, 0.01f * quarter) << mass << " kg";
        }
        EXPECT_LT(Quaternion::Angle(frame->transform()->rotation(), Quaternion::identity()), 0.05f)
            << mass << " kg: level, not tilted towards the first wheel";
    }
}

TEST_F(WheelTest, DrivesBrakesToRestAndStaysThere) {
    AddGround();
    Rigidbody* car = BuildCar();
    FixedSteps(100);
    SetTorque(400, 0);
    FixedSteps(250); // 5 s of drive
    float speed = car->transform()->InverseTransformDirection(car->velocity()).z;
    // 4 × 400 N·m / 0.35 m = 4.6 kN on 1.2 t: about 3.8 m/s² less the tyres' slip.
    EXPECT_GT(speed, 14.0f);
    EXPECT_LT(speed, 20.0f);
    EXPECT_GT(wheels[0]->rpm(), 0.0f);
    EXPECT_NEAR(wheels[0]->rpm() * 2 * Mathf::PI / 60 * 0.35f, speed, 0.1f * speed)
        << "the wheels roll with the car";
    EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.05f) << "straight ahead";

    // Brake: 1,000 N·m per wheel stops it in about v² / (2 · 8.3 m/s²).
    SetTorque(0, 1000);
    float z0 = car->transform()->position().z;
    int steps = 0;
    while (car->velocity().magnitude() > 0.01f && steps < 500) {
        FixedSteps(1);
        ++steps;
        for (auto* w : wheels)
            ASSERT_GE(w->rpm(), 0.0f) << "a brake never turns a wheel backwards";
    }
    float distance = car->transform()->position().z - z0;
    EXPECT_LT(steps, 300);
    EXPECT_GT(distance, speed * speed / (2 * 10.0f));
    EXPECT_LT(distance, speed * speed / (2 * 4.0f));
    FixedSteps(50); // the nose comes back up
    Vector3 rest = car->transform()->position();
    FixedSteps(200);
    EXPECT_LT((car->transform()->position() - rest).magnitude(), 1e-4f) << "held by the brakes";
}

TEST_F(WheelTest, CoastsDownOnItsWheelDamping) {
    AddGround();
    Rigidbody* car = BuildCar();
    FixedSteps(100);
    car->SetVelocity({0, 0, 10});
    for (auto* w : wheels)
        w->wheelDampingRate = 5.0f;
    FixedSteps(50);
    float v1 = car->velocity().z;
    EXPECT_LT(v1, 10.0f);
    EXPECT_GT(v1, 8.0f);
    FixedSteps(50);
    EXPECT_LT(car->velocity().z, v1) << "keeps slowing";
    EXPECT_GT(car->velocity().z, 0.0f) << "never backwards";
}

TEST_F(WheelTest, HoldsOnASlopeWithItsBrakes) {
    // A 10 % slope rising towards +Z.
    auto* slope = GameObject::Create("Slope");
    float angle = std::atan(0.1f) * Mathf::Rad2Deg;
    slope->transform()->SetRotation(Quaternion::Euler(-angle, 0, 0));
    slope->transform()->SetPosition({0, -0.5f, 0});
    slope->AddComponent<BoxCollider>()->size = {200, 1, 200};
    Rigidbody* car = BuildCar({0, 1.0f, 0}, Quaternion::Euler(-angle, 0, 0));
    SetTorque(0, 600);
    FixedSteps(150);
    Vector3 start = car->transform()->position();
    FixedSteps(250);
    EXPECT_LT((car->transform()->position() - start).magnitude(), 1e-4f)
        << "a braked car does not creep down";

    SetTorque(0, 0);
    FixedSteps(150);
    EXPECT_LT(car->transform()->position().z, start.z - 0.3f) << "released, it rolls down";
}

TEST_F(WheelTest, SteersRightWithAPositiveAngleAndReportsThePose) {
    AddGround();
    Rigidbody* car = BuildCar();
    FixedSteps(100);
    Vector3 pos;
    Quaternion rot;
    wheels[0]->GetWorldPose(pos, rot);
    Vector3 mount = wheels[0]->transform()->position();
    EXPECT_NEAR(pos.x, mount.x, 1e-4f);
    EXPECT_NEAR(pos.y, mount.y - (0.3f - wheels[0]->compression()), 1e-4f);
    EXPECT_NEAR(pos.y, 0.35f, 0.01f) << "the wheel centre sits one radius above the ground";

    wheels[0]->steerAngle = 90;
    wheels[0]->GetWorldPose(pos, rot);
    EXPECT_NEAR((rot * Vector3::forward()).x, 1.0f, 1e-4f) << "positive steer turns forward to the right";
    wheels[0]->steerAngle = 0;

    for (int i = 0; i < 2; ++i)
        wheels[i]->steerAngle = 20;
    SetTorque(300, 0);
    FixedSteps(200);
    EXPECT_GT(car->transform()->position().x, 2.0f) << "it turned right";
    EXPECT_GT(car->transform()->eulerAngles().y, 30.0f);
    EXPECT_LT(car->transform()->eulerAngles().y, 359.0f);
}

TEST_F(WheelTest, KeepsSpinningInTheAirAndBrakesThere) {
    Rigidbody* car = BuildCar({0, 5, 0});
    car->isKinematic = true;
    SetTorque(50, 0);
    FixedSteps(10);
    EXPECT_FALSE(wheels[0]->isGrounded());
    float rpm = wheels[0]->rpm();
    EXPECT_GT(rpm, 0.0f);
    SetTorque(0, 1e6f);
    FixedSteps(1);
    EXPECT_EQ(wheels[0]->rpm(), 0.0f) << "stopped, not reversed";

    // A default wheel (20 kg, 0.5 m: inertia ½·m·r² = 2.5 kg·m²) without spin damping:
    // 50 N·m for 1 s spins it to 20 rad/s (190.99 rpm); a 25 N·m brake takes 10 rad/s off
    // per second and stops at 0.
    auto* loose = GameObject::Create("Spare", car->transform())->AddComponent<WheelCollider>();
    loose->wheelDampingRate = 0;
    loose->motorTorque = 50;
    FixedSteps(50);
    EXPECT_NEAR(loose->angularVelocity(), 20.0f, 1e-3f);
    EXPECT_NEAR(loose->rpm(), 20.0f * 60.0f / (2 * Mathf::PI), 1e-2f);
    loose->motorTorque = 0;
    loose->brakeTorque = 25;
    FixedSteps(50);
    EXPECT_NEAR(loose->angularVelocity(), 10.0f, 1e-3f);
    FixedSteps(100);
    EXPECT_EQ(loose->angularVelocity(), 0.0f);
}

TEST_F(WheelTest, WheelsHoldTheirOwnBodiesAsBodiesAndWheelsComeAndGo) {
    AddGround();
    // A body without wheels ahead of the cars in the world's list.
    Rigidbody* crate = AddBox({-6, 0.5f, 0});
    Rigidbody* first = BuildCar({0, 0.9f, 0});
    WheelCollider* firstWheels[4];
    std::copy(std::begin(wheels), std::end(wheels), firstWheels);
    FixedSteps(100);
    EXPECT_GT(first->transform()->position().y, 0.2f) << "held up by its wheels";
    // A car made later, and a body leaving the world before both cars.
    Rigidbody* second = BuildCar({6, 0.9f, 0});
    GameObject::DestroyImmediate(crate->gameObject());
    FixedSteps(100);
    EXPECT_GT(first->transform()->position().y, 0.2f);
    EXPECT_GT(second->transform()->position().y, 0.2f) << "the later car's wheels hold it too";
    // The first car loses its wheels: it drops onto its box and may fall asleep again.
    for (WheelCollider* w : firstWheels)
        w->gameObject()->SetActive(false);
    FixedSteps(250);
    EXPECT_LT(first->transform()->position().y, 0.05f);
    EXPECT_TRUE(first->IsSleeping()) << "a body without wheels sleeps once at rest";
    EXPECT_GT(second->transform()->position().y, 0.2f);
    EXPECT_FALSE(second->IsSleeping()) << "wheeled bodies never sleep";
    for (WheelCollider* w : wheels)
        EXPECT_TRUE(w->isGrounded());
}

} // namespace
