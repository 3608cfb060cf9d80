// The handling report of the shipped car on flat ground: how it accelerates, brakes, coasts,
// reverses and turns. Each figure is printed and checked against what feels believable.
#include "tests/vehicles/car/CarTest.h"

#include <cstdio>

using namespace engine;
using testsupport::CarTest;

namespace {

// Scripted drives that hold or release controls, step the simulation in fixed counts and judge the
// car by the speed, distance and time that result. A test usually gets its car from Car(), brings
// it to a starting speed with DriveTo() and then changes the input to begin the manoeuvre.
// DriveTo() leaves its input held, so a test that wants the motor off must release it. Loops that
// wait for a condition also have a step limit, so a car that never gets there fails a check
// instead of hanging.
class HandlingTest : public CarTest {
protected:
    CorvaneCarController* Car(bool touch = false) {
        AddGround();
        if (touch) AddDashboard();
        CorvaneCarController* c = SpawnCar({0, 0.1f, 0}, touch);
        Simulate(1.0f); // settle on the springs
        return c;
    }
    /// Holds W (or the touch wheel) until the car's forward speed reaches kmh.
    void DriveTo(CorvaneCarController* c, float kmh) {
        // The input is chosen by whether wheel is set, not by asking the car which mode it is in.
        if (wheel)
            wheel->steeringWheelPressed = true;
        else
            Hold(KeyCode::W);
        for (int i = 0; i < 60 * 30 && ForwardKmh(c) < kmh; ++i)
            Step();
        ASSERT_GE(ForwardKmh(c), kmh);
    }
    // Straight-line distance over the ground with height ignored, so it equals the distance driven
    // only on a straight run.
    float Travelled(const CorvaneCarController* c, Vector3 from) const {
        Vector3 d = c->transform()->position() - from;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

TEST_F(HandlingTest, AcceleratesToItsLimit) {
    CorvaneCarController* c = Car();
    Hold(KeyCode::W);
    float t0 = Time::time(), to90 = -1, top = 0;
    for (int i = 0; i < 60 * 25; ++i) {
        Step();
        // Only the first crossing is kept. If 90 is never shown, to90 stays -1 and fails the lower
        // bound below.
        if (to90 < 0 && Mathf::RoundToInt(c->carSpeed) >= 90) to90 = Time::time() - t0;
        top = std::max(top, ForwardKmh(c));
    }
    std::printf("handling: 0-90 km/h %.2f s, top speed %.1f km/h (limit %d)\n", to90, top, c->maxSpeed);
    EXPECT_GE(to90, 6.0f);
    EXPECT_LE(to90, 12.0f);
    EXPECT_GT(top, 85.0f);
    EXPECT_LT(top, 92.0f) << "the motor cuts out at the limit";
    EXPECT_NEAR(c->transform()->position().x, 0.0f, 1.0f) << "straight ahead";
}

TEST_F(HandlingTest, BrakesFrom50WithS) {
    CorvaneCarController* c = Car();
    DriveTo(c, 50);
    Release(KeyCode::W);
    Hold(KeyCode::S);
    Vector3 from = c->transform()->position();
    float t0 = Time::time();
    // S also drives the car backwards, so the loop ends once forward motion is gone.
    for (int i = 0; i < 60 * 20 && c->localVelocityZ > 0.0f; ++i)
        Step();
    float d = Travelled(c, from);
    std::printf("handling: braking from 50 km/h: %.1f m in %.2f s\n", d, Time::time() - t0);
    // 50 km/h is 13.9 m/s, so stopping within 25 m takes about 3.9 m/s² on average, and 8 m would
    // take about 12 m/s².
    EXPECT_LE(d, 25.0f);
    EXPECT_GE(d, 8.0f) << "no harder than the tyres allow";
}

TEST_F(HandlingTest, CoastsToRest) {
    // Touch mode, wheel let go: the damping runs every frame (60 fps).
    CorvaneCarController* c = Car(true);
    DriveTo(c, 50);
    wheel->steeringWheelPressed = false;
    Vector3 from = c->transform()->position();
    float t0 = Time::time();
    // Waits for a velocity of exactly zero; a car that creeps on for ever runs out the 30 seconds
    // and fails the check below.
    for (int i = 0; i < 60 * 30 && c->carRigidbody->velocity().sqrMagnitude() > 0; ++i)
        Step();
    float touch = Travelled(c, from), touchTime = Time::time() - t0;
    EXPECT_EQ(c->carRigidbody->velocity().magnitude(), 0.0f);

    // Keyboard mode, no key: the damping runs every 0.1 s.
    Restart();
    // DriveTo() would press the touch wheel instead of W if this pointer stayed set.
    wheel = nullptr;
    gear = nullptr;
    c = Car(false);
    DriveTo(c, 50);
    Release(KeyCode::W);
    from = c->transform()->position();
    t0 = Time::time();
    for (int i = 0; i < 60 * 30 && c->carRigidbody->velocity().sqrMagnitude() > 0; ++i)
        Step();
    float keys = Travelled(c, from), keysTime = Time::time() - t0;
    std::printf("handling: coasting from 50 km/h: wheel released %.1f m in %.2f s; no key %.1f m in %.2f s\n",
                touch, touchTime, keys, keysTime);
    EXPECT_LE(touch, 10.0f);
    EXPECT_LE(keys, 40.0f);
    EXPECT_EQ(c->carRigidbody->velocity().magnitude(), 0.0f);
}

TEST_F(HandlingTest, ReversesToItsLimit) {
    CorvaneCarController* c = Car();
    Hold(KeyCode::S);
    float top = 0;
    for (int i = 0; i < 60 * 15; ++i) {
        Step();
        // Forward speed is negative in reverse, hence the sign change.
        top = std::max(top, -ForwardKmh(c));
    }
    std::printf("handling: reverse top speed %.1f km/h (limit %d)\n", top, c->maxReverseSpeed);
    EXPECT_GT(top, 40.0f);
    EXPECT_LT(top, 47.0f);
}

TEST_F(HandlingTest, TurnsAFullLockCircleAt20) {
    CorvaneCarController* c = Car();
    // The motor holds the outer front wheel (which measures carSpeed) at 23 km/h: about
    // 20 km/h at the car's centre.
    c->maxSpeed = 23;
    DriveTo(c, 18);
    Hold(KeyCode::D);
    Simulate(4.0f); // into the steady circle
    std::vector<Vector3> path;
    float speed = 0;
    // At 20 km/h eight seconds cover about 44 m, nearly a whole lap at the largest accepted radius
    // of 8 m.
    for (int i = 0; i < 60 * 8; ++i) {
        Step();
        path.push_back(c->transform()->position());
        speed += ForwardKmh(c);
    }
    speed /= float(path.size());
    // Least-squares circle through the path: x² + z² + D·x + E·z + F = 0.
    double m[3][4] = {};
    for (Vector3 p : path) {
        // Each point gives one equation, D·x + E·z + F = -(x² + z²), summed into the normal
        // equations.
        double row[3] = {p.x, p.z, 1.0}, rhs = -(double(p.x) * p.x + double(p.z) * p.z);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                m[i][j] += row[i] * row[j];
            m[i][3] += row[i] * rhs;
        }
    }
    // Rows are never swapped, so the diagonal must stay non-zero, which needs a path that is not a
    // straight line.
    for (int i = 0; i < 3; ++i) // Gauss-Jordan on the 3×3 normal equations
        for (int k = 0; k < 3; ++k) {
            if (k == i) continue;
            double f = m[k][i] / m[i][i];
            for (int j = 0; j < 4; ++j)
                m[k][j] -= f * m[i][j];
        }
    double D = m[0][3] / m[0][0], E = m[1][3] / m[1][1], F = m[2][3] / m[2][2];
    double cx = -D / 2, cz = -E / 2;
    // For example, a circle through the origin centred on (5, 0) has D = -10, E = 0 and F = 0,
    // giving cx = 5 and a radius of 5.
    float radius = float(std::sqrt(cx * cx + cz * cz - F)), lo = 1e9f, hi = 0;
    for (Vector3 p : path) {
        float r = float(std::sqrt((p.x - cx) * (p.x - cx) + (p.z - cz) * (p.z - cz)));
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    std::printf("handling: full-lock circle at %.1f km/h: radius %.2f m (%.2f..%.2f)\n", speed, radius, lo,
                hi);
    EXPECT_GT(radius, 4.0f);
    EXPECT_LT(radius, 8.0f);
    EXPECT_LT(hi - lo, 1.0f) << "a steady circle";
    EXPECT_GT(speed, 17.0f);
    EXPECT_LT(speed, 23.0f);
}

TEST_F(HandlingTest, HandbrakeTurnDriftsAndGripReturns) {
    CorvaneCarController* c = Car();
    DriveTo(c, 50);
    Hold(KeyCode::D);
    Hold(KeyCode::Space);
    float maxSideways = 0;
    bool drifted = false;
    for (int i = 0; i < 60; ++i) {
        Step();
        maxSideways = std::max(maxSideways, std::fabs(c->localVelocityX));
        // Latched, because the drift may have ended again by the last step.
        drifted = drifted || c->isDrifting;
    }
    Release(KeyCode::Space);
    Release(KeyCode::D);
    // W is still held from DriveTo(), so grip has to return under power.
    Simulate(3.0f);
    float after = std::fabs(c->localVelocityX);
    std::printf("handling: handbrake turn from 50 km/h: sideways up to %.1f m/s; %.2f m/s after recovery\n",
                maxSideways, after);
    EXPECT_TRUE(drifted) << "the tail slides out";
    EXPECT_GT(maxSideways, 2.5f);
    EXPECT_LT(after, 0.5f) << "grip comes back";
    Vector3 up = c->transform()->up();
    // up.y is the cosine of the tilt, so 0.95 allows about 18 degrees.
    EXPECT_GT(up.y, 0.95f) << "still on its wheels";
}

} // namespace
