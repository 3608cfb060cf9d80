// Registration of the crane truck's component types.
#pragma once

/// Registers CraneController (fields and invokable methods).
void RegisterCraneTypes();
