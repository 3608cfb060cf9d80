// GearIndication: the D and R lamps of the gear lever. Sprite lamps: forward lights D green and
// R white; reverse lights D white and R red. Model lamps (a MeshRenderer whose material glows):
// the lit lamp keeps its model's colour and glow, the other is dimmed and dark. It listens to
// the gear events while enabled.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include "engine/render/Material.h"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
} // namespace engine

class GearIndication : public engine::MonoBehaviour {
public:
    /// The D and R lamp objects.
    engine::Ref<engine::GameObject> d;
    engine::Ref<engine::GameObject> r;
    /// Their sprite renderers, found at start.
    engine::Ref<engine::SpriteRenderer> dRender;
    engine::Ref<engine::SpriteRenderer> rRender;

    /// Listener of the gear event: true for forward.
    void SetGearIndication(bool forward);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct MeshLamp {
        engine::Ref<engine::MeshRenderer> renderer;
        engine::Material lit;
    };
    void FindRenderers();
    static void FindMeshLamp(engine::GameObject* lamp, MeshLamp& out);
    static void Light(MeshLamp& lamp, bool on);
    MeshLamp _dMesh, _rMesh;
};
