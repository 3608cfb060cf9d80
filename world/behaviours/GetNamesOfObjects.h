// GetNamesOfObjects: a level-building tool that records the children of a root (name, world
// position, world rotation) and puts them back or renames them from the record. Run from
// `cockpit-city --tool GetNamesOfObjects.GetData TEMPLATE` (or SetData, SetName).
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

/// One recorded object.
struct Data {
    std::string name;
    /// World position.
    engine::Vector3 position;
    /// World rotation (the field's name is kept as the level files spell it).
    engine::Quaternion rotaion;

    Data() = default;
    Data(std::string n, engine::Vector3 p, engine::Quaternion r)
        : name(std::move(n)), position(p), rotaion(r) {}
};

class GetNamesOfObjects : public engine::MonoBehaviour {
public:
    /// The root whose children are handled.
    engine::Ref<engine::Transform> env;
    std::vector<Data> data;

    /// Appends every child of env, in child order (the list is not cleared first).
    void GetData();
    /// Puts child i back at entry i's place when their names match; logs
    /// "<child>is not same _ <i>" and leaves the child when they do not.
    void SetData();
    /// Gives child i the name of entry i.
    void SetName();

private:
    /// How many entries have a child to go with; warns once when data is the longer list.
    int Matched(const char* what) const;
};
