#include "world/fire/Fire.h"

#include "world/fire/FireManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

using namespace engine;

void Fire::DecreaseFire() {
    if (fireDecreased) return;
    fireDecreased = true;
    if (firemanager) firemanager->DecreaseFire();
    // The flames and the smoke play out rather than vanish.
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>())
        ps->Stop();
    if (!light) return;
    // The glow fades with the flames, then the light goes off.
    Ref<GameObject> glow = light;
    if (auto* lamp = light->GetComponent<Light>()) {
        Ref<Light> l(lamp);
        Tween::To<float>([l] { return l ? l->intensity : 0.0f; },
                         [l](float v) {
                             if (l) l->intensity = v;
                         },
                         0.0f, kDimSeconds)
            .SetTarget(light.get())
            .OnComplete([glow] {
                if (glow) glow->SetActive(false);
            });
    } else {
        light->SetActive(false);
    }
}
