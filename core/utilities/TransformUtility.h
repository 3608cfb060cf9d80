// TransformUtility: one-line conveniences on a transform's object, position, Euler angles
// and scale. An operation that changes one component reads the other two from the transform
// at the time of the call and writes the whole vector back at once; a SetOnly operation sets
// its component and zeroes the other two. Rotations are Euler angles in degrees (x, y, z),
// read back normalised to 0..360. "Global" is scene space, "Local" relative to the parent.
// A null transform is ignored.
#pragma once

namespace engine {
class Transform;
}

class TransformUtility {
public:
    TransformUtility() = delete;

    /// Activates or deactivates the transform's game object.
    static void SetActive(engine::Transform* Target, bool Toggle);

    static void ResetGlobalPos(engine::Transform* Target);
    /// World position becomes (targetPos.x, target's own y, targetPos.z).
    static void SetGlobalPosXZ(engine::Transform* target, engine::Transform* targetPos);
    static void SetGlobalPosX(engine::Transform* Target, float PosX);
    static void SetGlobalPosY(engine::Transform* Target, float PosY);
    static void SetGlobalPosZ(engine::Transform* Target, float PosZ);

    static void ResetLocalPos(engine::Transform* Target);
    static void SetLocalPosX(engine::Transform* Target, float PosX);
    static void SetLocalPosY(engine::Transform* Target, float PosY);
    static void SetLocalPosZ(engine::Transform* Target, float PosZ);
    static void SetOnlyLocalPosX(engine::Transform* Target, float PosX);
    static void SetOnlyLocalPosY(engine::Transform* Target, float PosY);
    static void SetOnlyLocalPosZ(engine::Transform* Target, float PosZ);

    static void SetGlobalEulerX(engine::Transform* Target, float RotX);
    static void SetGlobalEulerY(engine::Transform* Target, float RotY);
    static void SetGlobalEulerZ(engine::Transform* Target, float RotZ);
    static void SetOnlyGlobalEulerX(engine::Transform* Target, float RotX);
    static void SetOnlyGlobalEulerY(engine::Transform* Target, float RotY);
    static void SetOnlyGlobalEulerZ(engine::Transform* Target, float RotZ);

    static void ResetLocalRot(engine::Transform* Target);
    static void SetLocalEulerX(engine::Transform* Target, float RotX);
    static void SetLocalEulerY(engine::Transform* Target, float RotY);
    static void SetLocalEulerZ(engine::Transform* Target, float RotZ);
    static void SetOnlyLocalEulerX(engine::Transform* Target, float RotX);
    static void SetOnlyLocalEulerY(engine::Transform* Target, float RotY);
    static void SetOnlyLocalEulerZ(engine::Transform* Target, float RotZ);

    /// Local scale becomes (1, 1, 1).
    static void ResetScale(engine::Transform* Target);
    /// Local scale becomes (X, Y, Z); each is 1 when omitted.
    static void SetScale(engine::Transform* Target, float X = 1.0f, float Y = 1.0f, float Z = 1.0f);
    static void SetLocalScaleX(engine::Transform* Target, float ScaleX);
    static void SetLocalScaleY(engine::Transform* Target, float ScaleY);
    static void SetLocalScaleZ(engine::Transform* Target, float ScaleZ);
};

namespace Quellin::Utils {
using ::TransformUtility;
}
