// TrafficLight: one light of a light group, with its red and green lamp objects. The lamps
// are plain scene objects (an emissive lamp mesh and a point light each), shown and hidden
// by the group's manager.
#pragma once

#include "engine/core/GameObject.h"

struct TrafficLight {
    /// True while the light shows red.
    bool isRedLight = true;
    /// The red lamp, active while red.
    engine::Ref<engine::GameObject> redLight;
    /// The green lamp, active while green.
    engine::Ref<engine::GameObject> greenLight;

    /// Shows red (true) or green (false) and keeps isRedLight in step.
    void Show(bool red) {
        isRedLight = red;
        if (redLight) redLight->SetActive(red);
        if (greenLight) greenLight->SetActive(!red);
    }
};
