// Level-building tools from the command line: `cockpit-city --tool NAME TEMPLATE` loads a
// template file, runs a designer tool on every component of the tool's type in it, and writes
// the changes back into the same file, touching only the objects and fields the tool changed
// (so the diff is the change, and nested templates and models stay as they were written).
//
//   ColliderSetter                   SetCollider: fold negative scales into box colliders
//   GetNamesOfObjects[.GetData]      record the children of env into data
//   GetNamesOfObjects.SetData        move env's children back to the recorded places
//   GetNamesOfObjects.SetName        rename env's children from the record
#pragma once

#include <string>
#include <vector>

namespace cockpit {

struct AppOptions;

/// Runs the tool named by options.tool; returns the process exit status (0 when the file was
/// written or nothing changed, 2 for a bad tool name or template, 1 when the file cannot be
/// written). Messages go to stderr.
int RunTool(const AppOptions& options);

} // namespace cockpit
