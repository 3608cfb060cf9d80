// GearIndication: the D and R lamps of the gear lever. Forward lights D green and R white;
// reverse lights D white and R red. It listens to the gear events while enabled.
#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine {
class SpriteRenderer;
}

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
    void FindRenderers();
};
