// Run epochs: the toolkit's static instances (registered singletons, loaded data assets)
// belong to one run of the engine. When an engine shuts down, the run ends; the next engine
// in the same process (tests, tools) starts with none of them, as a new process would. While
// the old engine is still shutting down, its instances stay readable.
#pragma once

namespace Quellin::Core::Singletons {

/// The current run's number. Counts engine shutdowns; the first call under an engine makes
/// that engine end the run when it shuts down.
int CurrentRunEpoch();
/// True when something stamped with epoch belongs to a run that has ended and a new run is
/// playing (so it must be forgotten).
bool IsStaleEpoch(int epoch);

} // namespace Quellin::Core::Singletons
