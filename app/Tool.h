// Level-building tools from the command line: `cockpit-city --tool NAME TEMPLATE` loads a
// template file, runs a designer tool on every component of the tool's type in it, and writes
// the changes back, touching only the objects and fields the tool changed (so the diff is the
// change). A change to an object that a nested template made becomes an override on the
// instance in the outer file; where no override path can name the object (a sibling before it
// has the same name) it goes into the nested template's own file, and the run says so. Before
// it reports success the tool loads the written template again and checks that it comes out
// as the tool left it; otherwise every file gets its old text back.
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

/// Runs the tool named by options.tool; returns the process exit status: 0 when the files were
/// written or nothing changed, 2 for a bad tool name or template (nothing written), 1 when a
/// change has no place in any template file (an object of a model), a file cannot be written or
/// the written template would not load as the tool left it (nothing written in each case).
/// Messages go to stderr.
int RunTool(const AppOptions& options);

} // namespace cockpit
