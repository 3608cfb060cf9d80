// Registers the publisher SDK's records and components with the type registry.
#pragma once

void RegisterSdkTypes();
