// The car controller's behaviour the player (and the level flow) relies on: throttle and
// brakes, the speed limit, coasting, steering under applyBrakes, the handbrake drift and its
// recovery, sounds, and what happens when a part is missing.
#include "tests/vehicles/car/CarTest.h"

#include "vehicles/car/CorvaneTouchInput.h"
#include "vehicles/guidance/OffscreenIndicator.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/RectTransform.h"

#include <cstring>

using namespace engine;
using testsupport::CarTest;

namespace {

/// A label with a text field, as the speed label is found.
class FakeLabel : public MonoBehaviour {
public:
    // Starts as a dash so that the "0" written at start can be told from a label left untouched.
    std::string text = "-";
};

// The tests drive the controller in two ways. Some hold inputs and step whole frames; others write
// its state fields and call one method directly, with no frame in between to recompute those
// fields.
class ControllerTest : public CarTest {
protected:
    // The controller holds its label as a plain Component, so the text has to be registered as a
    // field by name. The base call stays first because the car template needs its own types
    // registered.
    void RegisterTypes() override {
        CarTest::RegisterTypes();
        TypeRegistry::Instance()
            .Component<FakeLabel, MonoBehaviour>("FakeLabel")
            .Field("text", &FakeLabel::text);
    }
    /// A car on flat ground with the controller's default settings, settled.
    CorvaneCarController* SettledCar(bool touch) {
        // The ground and the dashboard exist before the car, whose controller looks for its
        // controls once it starts running.
        AddGround();
        if (touch) AddDashboard();
        CorvaneCarController* c = SpawnCar({0, 0.1f, 0}, touch);
        // Fixed here so that the torques expected below do not depend on the template: a
        // multiplier of 2 gives 100 per wheel at full throttle, and the brakes apply 350.
        c->accelerationMultiplier = 2;
        c->brakeForce = 350;
        // One second lets the controller start and the car drop from 0.1 m onto its suspension
        // before a test measures it.
        Simulate(1.0f);
        return c;
    }
    static float Motor(const CorvaneCarController* c) { return c->frontLeftCollider->motorTorque; }
};

// A step is a frame of 1/60 s and the throttle gains 3 per second, or 0.05 a frame: 10 frames give
// 0.5 and 50 of torque, 20 frames give 1 and the full 100.
TEST_F(ControllerTest, ThrottleRampsToFullTorqueInAThirdOfASecond) {
    CorvaneCarController* c = SettledCar(true);
    EXPECT_EQ(c->throttleAxis, 0.0f);
    wheel->steeringWheelPressed = true;
    Step(10);
    EXPECT_NEAR(c->throttleAxis, 0.5f, 1e-4f);
    EXPECT_NEAR(Motor(c), 50.0f, 0.01f);
    Step(10);
    EXPECT_EQ(c->throttleAxis, 1.0f);
    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = i == 0   ? c->frontLeftCollider.get()
                           : i == 1 ? c->frontRightCollider.get()
                           : i == 2 ? c->rearLeftCollider.get()
                                    : c->rearRightCollider.get();
        EXPECT_EQ(w->motorTorque, 100.0f) << i;
        EXPECT_EQ(w->brakeTorque, 0.0f) << i;
    }
    Step(60);
    EXPECT_GT(ForwardKmh(c), 2.0f) << "and the car moves off";
}

TEST_F(ControllerTest, ForwardGearBrakesWhileStillRollingBackwards) {
    CorvaneCarController* c = SettledCar(true);
    // Two metres per second backwards is past the -1 m/s mark, so the forward gear has to brake
    // before it may drive.
    c->carRigidbody->SetVelocity(c->transform()->forward() * -2.0f);
    wheel->steeringWheelPressed = true;
    gear->_forward = true;
    int braked = 0;
    // The 300 frames (five seconds) are a bound, so that brakes which fail to slow the car end in
    // a failed check and not in an endless loop. The count of braked frames then shows that the
    // braking branch was entered at all.
    for (int i = 0; i < 300; ++i) {
        Step();
        if (c->localVelocityZ < -1.0f) {
            ++braked;
            EXPECT_EQ(c->frontLeftCollider->brakeTorque, 350.0f);
            EXPECT_EQ(c->rearRightCollider->brakeTorque, 350.0f);
        } else {
            break;
        }
    }
    EXPECT_GT(braked, 0);
    EXPECT_GE(c->localVelocityZ, -1.0f) << "the brakes stopped the backward roll";
    Step(2);
    EXPECT_EQ(c->frontLeftCollider->brakeTorque, 0.0f) << "released once the car no longer rolls back";
    EXPECT_GT(Motor(c), 0.0f);
}

TEST_F(ControllerTest, SpeedLimitRoundsHalvesToEven) {
    CorvaneCarController* c = SettledCar(false);
    struct Case {
        float carSpeed;
        bool motorOn;
    } cases[] = {
        {88.5f, true},  // 88: below 90
        {89.4f, true},  // 89
        {89.5f, false}, // 90 (the even neighbour): the motor stops
        {90.5f, false}, // 90 as well
        {95.0f, false},
    };
    // Each case starts from full throttle while rolling forwards, which leaves the speed limit
    // alone to decide. The wheel gets marker values of -1 and 7: above the limit the motor must be
    // written to 0 and the brake must stay at 7, below it the brake must drop to 0.
    for (const Case& k : cases) {
        c->throttleAxis = 1.0f;
        c->localVelocityZ = 20.0f;
        c->carSpeed = k.carSpeed;
        c->frontLeftCollider->motorTorque = -1.0f;
        c->frontLeftCollider->brakeTorque = 7.0f;
        c->GoForward();
        EXPECT_EQ(Motor(c) > 0.0f, k.motorOn) << k.carSpeed;
        if (!k.motorOn) {
            EXPECT_EQ(Motor(c), 0.0f) << k.carSpeed;
            EXPECT_EQ(c->frontLeftCollider->brakeTorque, 7.0f)
                << "the limit leaves the brakes alone " << k.carSpeed;
        } else {
            EXPECT_EQ(c->frontLeftCollider->brakeTorque, 0.0f) << "the motor releases them " << k.carSpeed;
        }
    }
    // Reverse: the rounded magnitude against 45.
    c->localVelocityZ = -5.0f;
    c->throttleAxis = -1.0f;
    // Here the tie rule decides the outcome: to even, 44.5 becomes 44 and stays under 45, while
    // rounding away from zero would give 45 and cut the motor.
    c->carSpeed = -44.5f; // -44
    c->GoReverse();
    EXPECT_LT(Motor(c), 0.0f);
    c->carSpeed = -45.5f; // -46
    // The call before left a negative torque on the wheel, so reading 0 now shows that the limit
    // wrote it.
    c->GoReverse();
    EXPECT_EQ(Motor(c), 0.0f);
}

TEST_F(ControllerTest, ReleasedWheelDampsEveryFrameAndSnapsToRest) {
    CorvaneCarController* c = SettledCar(true);
    c->carRigidbody->SetVelocity(c->transform()->forward() * 10.0f);
    wheel->steeringWheelPressed = false;
    // This frame lets the controller act on the released wheel, so that both speeds compared below
    // are taken under damping.
    Step();
    float before = c->carRigidbody->velocity().magnitude();
    Step();
    float after = c->carRigidbody->velocity().magnitude();
    // From 10 m/s the next frame must be below 9.62; losing 4.8 % gives 9.52, which leaves a
    // little room for what physics adds.
    EXPECT_LT(after, before / 1.04f) << "about 4.8 % a frame";
    EXPECT_EQ(Motor(c), 0.0f);
    int frames = 0;
    // Losing a fixed share per frame would only approach zero: after 120 frames about 0.03 m/s of
    // the 10 would remain. Reaching exactly 0 therefore needs the snap to rest.
    while (c->carRigidbody->velocity().sqrMagnitude() > 0 && frames < 600) {
        Step();
        ++frames;
    }
    EXPECT_LT(frames, 120) << "at rest within two seconds";
    EXPECT_EQ(c->carRigidbody->velocity().magnitude(), 0.0f);
    Vector3 rest = c->transform()->position();
    Simulate(3.0f);
    EXPECT_LT((c->transform()->position() - rest).magnitude(), 1e-3f) << "and stays there";
}

TEST_F(ControllerTest, ApplyBrakesFreezesTheSteeringUntilCleared) {
    CorvaneCarController* c = SettledCar(true);
    // Held at full right lock (the finger at the wheel's centre leaves the angle alone): the
    // wheel's input is 1.
    wheel->steeringWheelPressed = true;
    wheel->steeringWheelAngle = wheel->steeringWheelMaximumsteerAngle;
    Step(30);
    float angle = c->frontLeftCollider->steerAngle;
    EXPECT_NEAR(angle, 27.0f, 0.01f);
    EXPECT_NEAR(c->steeringAngle, 27.0f, 1e-4f);
    // The wheel is thrown to the opposite lock only after the brakes are set, so a steering update
    // that slipped through would swing the tyres towards -27 degrees. It also stays pressed, which
    // otherwise means throttle, so coming to rest shows that applyBrakes wins over it.
    c->applyBrakes = true;
    wheel->steeringWheelAngle = -wheel->steeringWheelMaximumsteerAngle;
    Simulate(3.0f);
    EXPECT_EQ(c->frontLeftCollider->steerAngle, angle);
    EXPECT_EQ(c->frontRightCollider->steerAngle, angle);
    EXPECT_EQ(c->carRigidbody->velocity().magnitude(), 0.0f) << "brought to rest";
    c->applyBrakes = false; // as the level flow does
    // Half a second is enough for the tyres to cross the full 54 degrees from one lock to the
    // other.
    Step(30);
    EXPECT_NEAR(c->frontLeftCollider->steerAngle, -27.0f, 0.01f);
}

TEST_F(ControllerTest, HandbrakeRaisesTheSlipAndRecoveryRestoresIt) {
    CorvaneCarController* c = SettledCar(false);
    float saved = c->FLWextremumSlip;
    ASSERT_GT(saved, 0.0f);
    // Later checks compare against this value as a ratio, so it must be above zero and must still
    // be what the collider carries before the handbrake is touched.
    ASSERT_EQ(saved, c->frontLeftCollider->sidewaysFriction.extremumSlip);
    Hold(KeyCode::Space);
    Step();
    // The slip is the saved value × 5 × driftingAxis. Starting the axis at 0.2 makes that factor
    // 1, so the grip begins to fall from where it was, without first jumping to a smaller slip.
    EXPECT_NEAR(c->driftingAxis, 0.2f, 1e-6f) << "jumps to 1 / multiplier at once";
    EXPECT_NEAR(c->frontLeftCollider->sidewaysFriction.extremumSlip, saved, 1e-6f);
    EXPECT_NEAR(c->rearRightCollider->sidewaysFriction.extremumSlip, c->RRWextremumSlip, 1e-6f);
    EXPECT_TRUE(c->isTractionLocked);
    // The axis still has 0.8 to go and gains 1 per second.
    Simulate(0.8f);
    EXPECT_NEAR(c->driftingAxis, 1.0f, 1e-5f);
    Step();
    float slip = c->frontLeftCollider->sidewaysFriction.extremumSlip;
    EXPECT_EQ(c->driftingAxis, 1.0f);
    // The bounds allow for a last write one frame before the axis reaches 1: at 0.983 the factor
    // is 4.92, just above the 4.9 asked for.
    EXPECT_GT(slip, 4.9f * saved);
    EXPECT_LE(slip, 5.0f * saved);
    Simulate(0.5f);
    EXPECT_EQ(c->frontLeftCollider->sidewaysFriction.extremumSlip, slip) << "left alone once at 1";

    Release(KeyCode::Space);
    // Two frames into the recovery the slip must lie strictly between the two ends, which rules
    // out both a stuck value and an instant reset.
    Step(2);
    EXPECT_FALSE(c->isTractionLocked);
    EXPECT_LT(c->frontLeftCollider->sidewaysFriction.extremumSlip, slip) << "grip returns";
    EXPECT_GT(c->frontLeftCollider->sidewaysFriction.extremumSlip, saved);
    Simulate(2.0f);
    // Compared exactly: recovery has to end by putting the saved value back, since scaling down
    // step by step could miss it by a rounding error.
    EXPECT_EQ(c->frontLeftCollider->sidewaysFriction.extremumSlip, saved) << "the saved curves are back";
    EXPECT_EQ(c->rearLeftCollider->sidewaysFriction.extremumSlip, c->RLWextremumSlip);
    EXPECT_EQ(c->driftingAxis, 0.0f);
    EXPECT_FALSE(c->IsInvoking("RecoverTraction")) << "the chain has ended";
    EXPECT_EQ(c->frontLeftCollider->sidewaysFriction.asymptoteSlip, c->FLwheelFriction.asymptoteSlip);
}

TEST_F(ControllerTest, KeyboardDrivesCoastsOnItsTimerAndReverses) {
    CorvaneCarController* c = SettledCar(false);
    Hold(KeyCode::W);
    Simulate(3.0f);
    EXPECT_GT(ForwardKmh(c), 8.0f);
    EXPECT_FALSE(c->IsInvoking("DecelerateCar"));
    Release(KeyCode::W);
    Step(2);
    EXPECT_TRUE(c->IsInvoking("DecelerateCar")) << "no key: the coasting timer runs";
    EXPECT_TRUE(c->deceleratingCar);
    float v = ForwardKmh(c);
    Simulate(1.0f);
    // Coasting must take away more than 30 % of the speed within a second, which shows that the
    // timer brakes the car and does not merely run.
    EXPECT_LT(ForwardKmh(c), v * 0.7f);
    // The car is still rolling forwards here, so S first brakes and then drives backwards. The
    // long simulation below covers both phases.
    Hold(KeyCode::S);
    Simulate(0.5f);
    EXPECT_FALSE(c->IsInvoking("DecelerateCar"));
    Simulate(6.0f);
    EXPECT_LT(ForwardKmh(c), -5.0f) << "braked, then reversing";
    Release(KeyCode::S);
    Hold(KeyCode::D);
    Step(3);
    EXPECT_GT(c->steeringAxis, 0.0f);
    EXPECT_GT(c->frontLeftCollider->steerAngle, 0.0f) << "D steers right";
    Release(KeyCode::D);
    Simulate(1.0f);
    EXPECT_EQ(c->steeringAxis, 0.0f) << "back to centre";
}

TEST_F(ControllerTest, SoundsFollowDriftAndHandbrake) {
    CorvaneCarController* c = SettledCar(false);
    auto* go = GameObject::Create("Sounds", c->transform());
    auto* screech = go->AddComponent<AudioSource>();
    // A tenth of a second of silence, looped, so that a source stops playing because CarSounds
    // stopped it and not because its clip ran out.
    screech->clip = AudioClip::Create("screech", std::vector<float>(4410, 0.0f), 1, 44100);
    screech->loop = true;
    auto* engineSound = go->AddComponent<AudioSource>();
    engineSound->clip = screech->clip;
    c->tireScreechSound = Ref<AudioSource>(screech);
    c->carEngineSound = Ref<AudioSource>(engineSound);
    c->initialCarEngineSoundPitch = 0.8f;
    c->useSounds = true;
    // At 5 m/s the engine pitch comes to 0.8 + 5 / 25 = 1.0.
    c->carRigidbody->SetVelocity({0, 0, 5});
    struct Case {
        const char* what;
        bool drifting, locked;
        float kmh;
        bool playingBefore, playingAfter;
    } cases[] = {
        {"drifting plays", true, false, 5, false, true},
        {"handbrake above 12 km/h plays", false, true, 12.5f, false, true},
        {"handbrake at exactly 12 leaves it playing", false, true, 12.0f, true, true},
        {"handbrake at exactly 12 leaves it stopped", false, true, 12.0f, false, false},
        {"handbrake below 12 stops", false, true, 11.0f, true, false},
        {"no handbrake, no drift stops", false, false, 50.0f, true, false},
    };
    // Where a change is expected, the screech starts in the opposite state. Exactly 12 km/h with
    // the handbrake neither plays nor stops it, so that speed is tried from both states and must
    // keep each.
    for (const Case& k : cases) {
        if (k.playingBefore)
            screech->Play();
        else
            screech->Stop();
        c->isDrifting = k.drifting;
        c->isTractionLocked = k.locked;
        c->carSpeed = k.kmh;
        c->CarSounds();
        EXPECT_EQ(screech->isPlaying(), k.playingAfter) << k.what;
    }
    EXPECT_NEAR(engineSound->pitch, 0.8f + c->carRigidbody->velocity().magnitude() / 25.0f, 1e-4f);
    engineSound->Play();
    c->useSounds = false;
    c->CarSounds();
    EXPECT_FALSE(engineSound->isPlaying()) << "switched off: both sounds stop";
    EXPECT_FALSE(screech->isPlaying());
}

TEST_F(ControllerTest, StartWiresTheLabelAndTheIndicator) {
    AddGround();
    auto* hud = GameObject::Create("Hud");
    auto* label = hud->AddComponent<FakeLabel>();
    auto* indicator = hud->AddComponent<OffscreenIndicator>();
    CorvaneCarController* c = SpawnCar();
    // The controller's start runs in the first Step, so the references and switches set between
    // SpawnCar and that step are the ones it sees.
    c->carSpeedText = Ref<Component>(label);
    auto* engineSound = c->gameObject()->AddComponent<AudioSource>(); // plays on awake
    engineSound->clip = AudioClip::Create("engine", std::vector<float>(4410, 0.0f), 1, 44100);
    engineSound->loop = true;
    // An unusual pitch, so that the stored initial value can be recognised as read from this
    // source.
    engineSound->pitch = 1.3f;
    engineSound->Play();
    c->carEngineSound = Ref<AudioSource>(engineSound);
    c->useSounds = false; // the shipped car has its sounds on
    Step();
    EXPECT_EQ(label->text, "0") << "without useUI the label shows 0";
    EXPECT_EQ(indicator->player.get(), c->transform());
    EXPECT_NEAR(c->carRigidbody->centerOfMass.y, c->bodyMassCenter.y, 1e-6f);
    EXPECT_FALSE(engineSound->isPlaying()) << "without useSounds the engine sound is stopped";
    EXPECT_EQ(c->initialCarEngineSoundPitch, 1.3f);

    // The scene begins anew, so the label and the car are made again; the earlier pointers must
    // not be used past this point.
    Restart();
    AddGround();
    hud = GameObject::Create("Hud");
    label = hud->AddComponent<FakeLabel>();
    c = SpawnCar();
    c->carSpeedText = Ref<Component>(label);
    c->useUI = true;
    Hold(KeyCode::W);
    Simulate(3.0f);
    // Conversion throws if the label still holds its dash, so this line also fails when no speed
    // was ever written.
    int shown = std::stoi(label->text);
    // The label may be a tenth of a second old and is rounded to a whole number. Being 3 km/h
    // behind after 0.1 s would take more than 8 m/s² of acceleration.
    EXPECT_NEAR(float(shown), std::fabs(c->carSpeed), 3.0f) << "updated every 0.1 s";
    EXPECT_GT(shown, 10);
}

TEST_F(ControllerTest, MissingPartsAreReportedNotFatal) {
    AddGround();
    CorvaneCarController* c = SpawnCar();
    // Removed before the first step, so the controller meets the gap when it starts and switches
    // itself off. The mesh further down is removed from a running car, where a warning is enough.
    Object::DestroyImmediate(c->rearLeftCollider.get());
    LogCapture log;
    Step(3);
    EXPECT_TRUE(log.Contains("a wheel collider is not assigned", LogType::Error));
    EXPECT_FALSE(c->enabled());

    Restart();
    AddGround();
    c = SpawnCar();
    Step(2);
    Object::DestroyImmediate(c->rearRightMesh.get());
    LogCapture log2;
    Step(2);
    EXPECT_TRUE(log2.Contains("rearRightMesh is missing", LogType::Warning));
    EXPECT_TRUE(c->enabled()) << "driving goes on";
    c->useUI = true;
    c->CarSpeedUI();
    EXPECT_TRUE(log2.Contains("carSpeedText is missing", LogType::Warning));

    // Touch controls in a scene without a steering wheel: reported once, then the keys drive.
    Restart();
    AddGround();
    c = SpawnCar({0, 0.1f, 0}, true);
    LogCapture log3;
    Simulate(1.0f);
    // The count covers a whole second of frames, so an error repeated per frame would show up as
    // dozens.
    EXPECT_EQ(log3.Count(LogType::Error), 1);
    EXPECT_FALSE(c->touchControlsSetup);
    Hold(KeyCode::W);
    Simulate(2.0f);
    EXPECT_GT(ForwardKmh(c), 5.0f);

    // A steering wheel but no gear control: holding the wheel drives forward.
    Restart();
    AddGround();
    // Built by hand because AddDashboard would bring a gear control along with the wheel.
    auto* steeringWheel = GameObject::Create("Dashboard")->AddComponent<Tirrel_UISteeringWheelController>();
    steeringWheel->steeringWheelPressed = true;
    c = SpawnCar({0, 0.1f, 0}, true);
    Simulate(3.0f);
    EXPECT_TRUE(c->touchControlsSetup);
    EXPECT_GT(ForwardKmh(c), 5.0f);

    // The wheel let go and then removed under the moving car: it still coasts to rest.
    steeringWheel->steeringWheelPressed = false;
    // Gives the controller a frame with the wheel released but present, so the removal happens
    // while it is already slowing the car in touch mode. Afterwards the coasting timer has to take
    // over.
    Step();
    Object::DestroyImmediate(steeringWheel->gameObject());
    Step(2);
    EXPECT_FALSE(c->touchControlsSetup);
    EXPECT_TRUE(c->IsInvoking("DecelerateCar"));
    Simulate(15.0f);
    EXPECT_LT(c->carRigidbody->velocity().magnitude(), 0.3f);
}

TEST_F(ControllerTest, DisablingZeroesTheSteeringAngle) {
    CorvaneCarController* c = SettledCar(false);
    Hold(KeyCode::A);
    Step(10);
    EXPECT_LT(c->steeringAngle, 0.0f);
    // No step follows, so the angle has to be cleared by the disabling itself: a disabled
    // controller gets no later frame in which to do it.
    c->SetEnabled(false);
    EXPECT_EQ(c->steeringAngle, 0.0f);
}

TEST_F(ControllerTest, TouchButtonShrinksWhileHeld) {
    auto* go = GameObject::Create("Button");
    RectTransform::Ensure(go)->SetLocalScale({2, 2, 1});
    auto* b = go->AddComponent<CorvaneTouchInput>();
    b->changeScaleOnPressed = true;
    Step();
    b->ButtonDown();
    EXPECT_TRUE(b->buttonPressed);
    // Held, the button shrinks to 0.85 of its own scale: 2 × 0.85 = 1.7. Starting from 2 and not 1
    // shows that release restores the button's own scale.
    EXPECT_NEAR(go->transform()->localScale().x, 1.7f, 1e-5f);
    b->ButtonUp();
    EXPECT_FALSE(b->buttonPressed);
    EXPECT_EQ(go->transform()->localScale().x, 2.0f);
    b->changeScaleOnPressed = false;
    b->ButtonDown();
    EXPECT_EQ(go->transform()->localScale().x, 2.0f);

    // Not a UI element: no rectangle to scale, but the held state still counts.
    auto* plain = GameObject::Create("PlainButton");
    auto* p = plain->AddComponent<CorvaneTouchInput>();
    p->changeScaleOnPressed = true;
    Step();
    EXPECT_FALSE(p->rectTransform.IsAssigned());
    p->ButtonDown();
    EXPECT_TRUE(p->buttonPressed);
    EXPECT_EQ(plain->transform()->localScale().x, 1.0f);
    p->ButtonUp();
    EXPECT_FALSE(p->buttonPressed);
}

TEST_F(ControllerTest, OneFrameHandbrakeTapKeepsTheCollidersOwnSlip) {
    // A tyre whose slip does not survive saved × (5 × 1/5) in floats: the tap must still
    // leave it exactly where it was, so the release has no grip to give back.
    AddGround();
    CorvaneCarController* c = SpawnCar();
    // Set before the first step, so that the controller saves 0.45 as the tyres' normal slip when
    // it starts.
    for (WheelCollider* w : {c->frontLeftCollider.get(), c->frontRightCollider.get(),
                             c->rearLeftCollider.get(), c->rearRightCollider.get()})
        w->sidewaysFriction.extremumSlip = 0.45f;
    Simulate(1.0f);
    Hold(KeyCode::Space);
    Step();
    Release(KeyCode::Space);
    // Exact on purpose: the recovery starts when the slip is above the saved value, so even a
    // rounding error here would set it going after a mere tap.
    EXPECT_EQ(c->frontLeftCollider->sidewaysFriction.extremumSlip, 0.45f);
    EXPECT_EQ(c->rearRightCollider->sidewaysFriction.extremumSlip, 0.45f);
    Step();
    EXPECT_FALSE(c->isTractionLocked);
    EXPECT_FALSE(c->IsInvoking("RecoverTraction")) << "nothing to recover";
    EXPECT_EQ(c->frontLeftCollider->sidewaysFriction.extremumSlip, 0.45f);
}

TEST_F(ControllerTest, BrakesHoldUntilTheMotorTakesOver) {
    CorvaneCarController* c = SettledCar(false);
    Hold(KeyCode::W);
    Simulate(2.0f);
    Release(KeyCode::W);
    Hold(KeyCode::S);
    Step();
    // S brakes only while the car rolls forwards faster than 1 m/s; below that it would already
    // drive in reverse and the torque check would mean nothing.
    ASSERT_GT(c->localVelocityZ, 1.0f);
    EXPECT_EQ(c->rearLeftCollider->brakeTorque, 350.0f) << "S while rolling forwards brakes";
    Release(KeyCode::S);
    Step(10);
    EXPECT_TRUE(c->deceleratingCar);
    EXPECT_EQ(c->rearLeftCollider->brakeTorque, 350.0f) << "coasting does not release the brakes";
    Hold(KeyCode::W);
    Step();
    EXPECT_EQ(c->rearLeftCollider->brakeTorque, 0.0f);
    EXPECT_GT(Motor(c), 0.0f);

    // W and S together: forward then reverse in one frame, so from rest the throttle gains
    // nothing and the car stays put.
    Release(KeyCode::W);
    // Long enough to coast to rest, since the check below needs a standing car. The throttle is
    // then zeroed so that what remains of it cannot pass for an effect of the two keys.
    Simulate(12.0f);
    ASSERT_LT(c->carRigidbody->velocity().magnitude(), 0.05f);
    Vector3 rest = c->transform()->position();
    c->throttleAxis = 0.0f;
    Hold(KeyCode::W);
    Hold(KeyCode::S);
    Simulate(1.0f);
    // Forward adds 0.05 and reverse takes 0.05 away in the same frame, so the axis returns to 0
    // apart from rounding.
    EXPECT_NEAR(c->throttleAxis, 0.0f, 1e-5f);
    EXPECT_LT((c->transform()->position() - rest).magnitude(), 0.05f);
}

TEST_F(ControllerTest, WheelMeshesTakeTheirCollidersPose) {
    CorvaneCarController* c = SettledCar(false);
    Hold(KeyCode::W);
    Hold(KeyCode::A);
    // Driving and steering together turn the front wheels about two axes, so a mesh that follows
    // only the roll or only the steer is caught. The poses are read with no step in between, while
    // meshes and colliders belong to the same frame.
    Simulate(1.5f);
    struct Pair {
        const char* what;
        GameObject* mesh;
        WheelCollider* collider;
    } pairs[] = {
        {"front left", c->frontLeftMesh.get(), c->frontLeftCollider.get()},
        {"front right", c->frontRightMesh.get(), c->frontRightCollider.get()},
        {"rear left", c->rearLeftMesh.get(), c->rearLeftCollider.get()},
        {"rear right", c->rearRightMesh.get(), c->rearRightCollider.get()},
    };
    for (const Pair& p : pairs) {
        Vector3 pos;
        Quaternion rot;
        p.collider->GetWorldPose(pos, rot);
        EXPECT_LT((p.mesh->transform()->position() - pos).magnitude(), 1e-4f) << p.what;
        EXPECT_LT(Quaternion::Angle(p.mesh->transform()->rotation(), rot), 0.01f) << p.what;
    }
    EXPECT_LT(c->frontLeftCollider->steerAngle, -5.0f) << "the front meshes show the steer";
}

TEST_F(ControllerTest, SmokeAndSkidMarksFollowTheSlide) {
    AddGround();
    CorvaneCarController* c = SpawnCar();
    ParticleSystem* smoke[2];
    TrailRenderer* skid[2];
    for (int i = 0; i < 2; ++i) {
        auto* go = GameObject::Create(i == 0 ? "RL" : "RR", c->transform());
        smoke[i] = go->AddComponent<ParticleSystem>(); // plays on awake
        skid[i] = go->AddComponent<TrailRenderer>();   // emits from the start
    }
    c->RLWParticleSystem = Ref<ParticleSystem>(smoke[0]);
    c->RRWParticleSystem = Ref<ParticleSystem>(smoke[1]);
    c->RLWTireSkid = Ref<TrailRenderer>(skid[0]);
    c->RRWTireSkid = Ref<TrailRenderer>(skid[1]);
    ASSERT_TRUE(smoke[0]->isPlaying());
    // Both effects run by themselves once created, so the first step has to switch them off for a
    // car without useEffects.
    Step();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(smoke[i]->isPlaying()) << "switched off at start without useEffects";
        EXPECT_FALSE(skid[i]->emitting);
    }

    c->useEffects = true;
    struct Case {
        const char* what;
        float sideways; // localVelocityX, m/s
        bool locked;    // handbrake held
        float kmh;      // carSpeed
        bool smoke, marks;
    } cases[] = {
        {"gripping", 1.0f, false, 50, false, false},
        {"drifting: smoke, no marks yet", 3.0f, false, 50, true, false},
        {"sliding hard: both", 6.0f, false, 50, true, true},
        {"sliding hard backwards", -6.0f, false, -20, true, true},
        {"sliding hard but slow: smoke only", 6.0f, false, 12, true, false},
        {"handbrake at speed: marks", 0.0f, true, 13, false, true},
        {"handbrake at 12 km/h: none", 0.0f, true, 12, false, false},
    };
    // Smoke follows the sideways speed alone: 1 m/s is grip, 3 is a drift. Marks need a harder
    // slide, such as 6 m/s, or the handbrake, and in both cases more than 12 km/h in either
    // direction, which is why -20 leaves marks and 12 does not.
    for (const Case& k : cases) {
        c->localVelocityX = k.sideways;
        c->isTractionLocked = k.locked;
        c->carSpeed = k.kmh;
        // Called directly because a whole frame would recompute the three fields just set from the
        // real motion of the car.
        c->DecelerateCar(); // the drift check runs the effects
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(smoke[i]->isPlaying(), k.smoke) << k.what << " " << i;
            EXPECT_EQ(skid[i]->emitting, k.marks) << k.what << " " << i;
        }
    }

    // A missing effect object is skipped; the others still follow the slide.
    Object::DestroyImmediate(smoke[0]);
    c->localVelocityX = 6.0f;
    c->carSpeed = 50.0f;
    // The last case left smoke and marks off, so what is on below was switched on by this call,
    // after the destroyed smoke had been passed over.
    c->DecelerateCar();
    EXPECT_TRUE(smoke[1]->isPlaying());
    EXPECT_TRUE(skid[0]->emitting);
    EXPECT_TRUE(skid[1]->emitting);
}

TEST_F(ControllerTest, SameDrivingTwiceGivesTheSameTransforms) {
    auto run = [this] {
        AddGround();
        CorvaneCarController* c = SpawnCar();
        // The script mixes throttle, steering both ways, a handbrake slide with its recovery and
        // braking, so that timers and ramps take part in the comparison as well as plain driving.
        ScriptedInput::RunScript({
            InputStep::AtFrame(30, InputAction::PressKey(KeyCode::W)),
            InputStep::AtTime(2.0f, InputAction::PressKey(KeyCode::D)),
            InputStep::AtTime(3.0f, InputAction::PressKey(KeyCode::Space)),
            InputStep::AtTime(3.5f, InputAction::ReleaseKey(KeyCode::Space)),
            InputStep::AtTime(4.0f, InputAction::ReleaseKey(KeyCode::D)),
            InputStep::AtTime(4.0f, InputAction::PressKey(KeyCode::A)),
            InputStep::AtTime(5.0f, InputAction::ReleaseKey(KeyCode::W)),
            InputStep::AtTime(5.5f, InputAction::PressKey(KeyCode::S)),
        });
        Simulate(8.0f);
        std::vector<float> state;
        // The two wheel meshes add steering and roll to the body's own motion: three transforms of
        // seven floats, 21 in all.
        for (Transform* t : {c->transform(), c->frontLeftMesh->transform(), c->rearRightMesh->transform()}) {
            Vector3 p = t->position();
            Quaternion q = t->rotation();
            state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return state;
    };
    std::vector<float> first = run();
    Restart();
    std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats: 0 and -0 count as different here.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0) << "bit-identical";
    // Guards against two runs that agree because the car stood still. Entries 0 and 2 are the
    // body's x and z.
    EXPECT_GT(std::fabs(first[0]) + std::fabs(first[2]), 10.0f) << "the car went somewhere";
}

} // namespace
