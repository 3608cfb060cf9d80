// PassengerManager: sends a group of passengers walking together (a taxi stop's trigger event
// list calls StartWalk).
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <vector>

class Passenger;

class PassengerManager : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<Passenger>> passengers;

    /// Every passenger, in list order, walks to its own target; all start this frame.
    void StartWalk();
};
