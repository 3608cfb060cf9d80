// The guide line: the end point's offset from the steering, the midpoint, the Bezier samples
// at the line's height, the warning for a non-positive step, and the flip with every gear
// event.
#include "tests/vehicles/guidance/GuidanceTest.h"

#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/dashboard/GearController.h"
#include "vehicles/guidance/VehicleDirectionalLine.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/LineRenderer.h"

using namespace engine;

namespace {

// Builds a small car hierarchy by hand and checks what frames and events do to it. Each test
// starts with MakeLine, as the three pointers are null until then, and MakeLine runs no frame
// itself. A test then sets inputs on the line or the car, calls Step so the line recomputes its
// control points and samples, and reads the results back. The gear test moves the mount through
// events instead, and the last test calls the line's methods directly.
class DirectionalLineTest : public guidetest::GuidanceTest {
protected:
    /// A vehicle (its controller switched off, so only its steering values are read) carrying
    /// the line's mount, the line and its four control points.
    void MakeLine() {
        GameObject* vehicle = GameObject::Create("Car");
        car = vehicle->AddComponent<CorvaneCarController>();
        car->SetEnabled(false);
        mount = GameObject::Create("Mount", vehicle->transform())->transform();
        mount->SetLocalPosition({0, 1, 2});
        mount->SetLocalEulerAngles({0, 30, 0});
        GameObject* lineObject = GameObject::Create("GuideLine", mount);
        lineObject->transform()->SetLocalPosition({0, 0.05f, 0});
        line = lineObject->AddComponent<VehicleDirectionalLine>();
        line->lr = lineObject->AddComponent<LineRenderer>();
        line->parent = mount;
        line->min = -2.0f;
        line->max = 3.0f;
        Transform* points[4];
        for (int i = 0; i < 4; ++i) {
            points[i] = GameObject::Create("p" + std::to_string(i), lineObject->transform())->transform();
            points[i]->SetLocalPosition({0, 0, float(i) * 2.0f});
        }
        line->p0 = points[0];
        line->p1 = points[1];
        line->p2 = points[2];
        line->p3 = points[3];
    }
    CorvaneCarController* car = nullptr;
    Transform* mount = nullptr;
    VehicleDirectionalLine* line = nullptr;
};

TEST_F(DirectionalLineTest, TheEndPointMovesWithTheSteeringBetweenMinAndMax) {
    MakeLine();
    Step();
    EXPECT_EQ(line->carController.get(), car) << "found in the parents";
    EXPECT_FLOAT_EQ(mount->localPosition().y, 0.15f);
    // The steering s in -1..1 maps linearly onto the range: offset = min + (max - min) * (s + 1) /
    // 2. Without testing, s is the vehicle's angle over its lock, so 13.5 of 27 gives s = 0.5 and
    // -2 + 5 * 0.75 = 1.75. With back, the sign changes after the mapping, 3 becoming -3; negating
    // s first would give -2 instead.
    struct Case {
        const char* what;
        bool testing;
        float steer;         // with testing
        float steeringAngle; // the vehicle's, of a 27-degree lock
        bool back;
        PositionDirection direction;
        float offset; // p3's local component
    } cases[] = {
        {"full left", true, -1, 0, false, PositionDirection::X, -2.0f},
        {"full right", true, 1, 0, false, PositionDirection::X, 3.0f},
        {"centred: the mean", true, 0, 0, false, PositionDirection::X, 0.5f},
        {"beyond full right is clamped", true, 4, 0, false, PositionDirection::X, 3.0f},
        {"back negates", true, 1, 0, true, PositionDirection::X, -3.0f},
        {"the vehicle's full left", false, 0, -27, false, PositionDirection::X, -2.0f},
        {"the vehicle's half right", false, 0, 13.5f, false, PositionDirection::X, 1.75f},
        {"on the y axis", true, 1, 0, false, PositionDirection::Y, 3.0f},
        {"on the z axis", true, -1, 0, false, PositionDirection::Z, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // p3 keeps the components the line does not write, so without this reset an x offset from
        // one case would still be there in the y and z cases.
        line->p3->SetLocalPosition({0, 0, 6});
        line->testing = c.testing;
        line->steer = c.steer;
        car->steeringAngle = c.steeringAngle;
        line->back = c.back;
        line->direction = c.direction;
        Step();
        Vector3 p = line->p3->localPosition();
        float component = c.direction == PositionDirection::X   ? p.x
                          : c.direction == PositionDirection::Y ? p.y
                                                                : p.z;
        EXPECT_NEAR(component, c.offset, 1e-5f);
        if (c.direction != PositionDirection::Z) {
            EXPECT_FLOAT_EQ(p.z, 6.0f) << "the other components kept";
        }
        // The field itself is brought into range, so the 4 of the clamped case does not survive
        // the frame.
        EXPECT_LE(Mathf::Abs(line->steer), 1.0f);
        Vector3 mid = (line->p1->position() + line->p3->position()) * 0.5f;
        EXPECT_LT((line->p2->position() - mid).magnitude(), 1e-5f) << "p2 midway";
    }
}

TEST_F(DirectionalLineTest, TheCurveIsSampledAtTheStepAndDrawnAtTheLinesHeight) {
    MakeLine();
    line->testing = true;
    line->steer = 1;
    line->curveAmount = 0.25f;
    Step();
    Vector3 a = line->p0->position(), b = line->p1->position(), c = line->p2->position(),
            d = line->p3->position();
    // 0.25 is exact in binary, so the running sum reaches exactly 1 and the end point is included;
    // the 0.1 used further down does not have this property.
    ASSERT_EQ(line->curvePoints.size(), 5u) << "t = 0, 0.25, 0.5, 0.75, 1";
    float y = line->transform()->position().y;
    for (int i = 0; i < 5; ++i) {
        float t = i * 0.25f, u = 1 - t;
        Vector3 want = a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
        EXPECT_NEAR(line->curvePoints[i].x, want.x, 1e-4f) << i;
        EXPECT_NEAR(line->curvePoints[i].z, want.z, 1e-4f) << i;
        EXPECT_FLOAT_EQ(line->curvePoints[i].y, y) << "flat at the line's own height";
    }
    EXPECT_EQ(line->lr->positions, line->curvePoints);
    // The curve bends towards the steering: its end lies right of its start, in the line's
    // own frame.
    Vector3 endLocal = line->transform()->InverseTransformPoint(line->curvePoints.back());
    // The last sample is at t = 1, where the curve equals p3, so its local x is the full-right
    // offset of 3. In world space the mount's 30-degree yaw would turn part of that into z.
    EXPECT_NEAR(endLocal.x, 3.0f, 1e-3f);

    // Ten float additions of 0.1 give slightly more than 1, so the last sample lies near t = 0.9
    // and the drawn line ends short of p3.
    line->curveAmount = 0.1f;
    Step();
    EXPECT_EQ(line->curvePoints.size(), 10u) << "the eleventh t sums to just above 1";
    EXPECT_EQ(line->lr->positionCount(), 10);
}

TEST_F(DirectionalLineTest, ANonPositiveStepDrawsNothingAndWarnsEveryFrame) {
    MakeLine();
    line->testing = true;
    Step();
    auto drawn = line->curvePoints;
    ASSERT_FALSE(drawn.empty());
    LogCapture log;
    line->curveAmount = 0;
    Step(3);
    EXPECT_EQ(log.Count(LogType::Warning), 3);
    EXPECT_TRUE(log.Contains("The Curve Amount Can not be 0", LogType::Warning));
    EXPECT_EQ(line->curvePoints, drawn) << "the last curve stays";
    line->curveAmount = -0.5f;
    Step();
    EXPECT_EQ(log.Count(LogType::Warning), 4);
}

TEST_F(DirectionalLineTest, EveryGearEventFlipsTheMountIncludingTheFirst) {
    MakeLine();
    GameObject* gearObject = GameObject::Create("Gear");
    auto* gear = gearObject->AddComponent<GearController>();
    Step();
    // The gear control tells its initial gear 0.15 s after the start: the first flip.
    Simulate(0.2f);
    // The z offset goes from 2 to -2 and the yaw from 30 to -30, which reads back as 330 because
    // the angle is reported between 0 and 360.
    EXPECT_FLOAT_EQ(mount->localPosition().z, -2.0f);
    EXPECT_NEAR(mount->localEulerAngles().y, 330.0f, 1e-3f);
    EXPECT_TRUE(line->back) << "back takes the gear's value";
    gear->ChangeGear(); // reverse
    EXPECT_FLOAT_EQ(mount->localPosition().z, 2.0f);
    EXPECT_NEAR(mount->localEulerAngles().y, 30.0f, 1e-3f);
    EXPECT_FALSE(line->back);
    EXPECT_FLOAT_EQ(mount->localPosition().y, 0.15f) << "height kept";
    // Disabled, it no longer listens.
    line->SetEnabled(false);
    // Another event would take z from 2 to -2, so an unchanged 2 shows that the disabled line did
    // not react.
    gear->ChangeGear();
    EXPECT_FLOAT_EQ(mount->localPosition().z, 2.0f);
}

TEST_F(DirectionalLineTest, SetPositionAndControlPositionMoveTheLine) {
    MakeLine();
    Transform* rear = GameObject::Create("RearMount")->transform();
    rear->SetPosition({4, 0, -3});
    line->SetPosition(rear);
    EXPECT_EQ(line->transform()->parent(), rear);
    // The line's own 0.05 m lift is not kept under the new parent: it would already exceed this
    // tolerance.
    EXPECT_LT((line->transform()->position() - rear->position()).magnitude(), 1e-5f);

    Transform* point = GameObject::Create("CarPoint")->transform();
    point->SetPosition({1, 2, 3});
    point->SetEulerAngles({0, 90, 0});
    line->ControlPosition(); // no carPoint: nothing
    EXPECT_LT((line->transform()->position() - rear->position()).magnitude(), 1e-5f);
    line->carPoint = point;
    line->ControlPosition();
    EXPECT_LT((line->transform()->position() - point->position()).magnitude(), 1e-5f);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // 0.99999 allows about half a degree.
    EXPECT_GT(Quaternion::Dot(line->transform()->rotation(), point->rotation()), 0.99999f);
}

} // namespace
