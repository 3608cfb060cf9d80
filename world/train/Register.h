// Registers the train (TrainMovement) with its fields and methods.
#pragma once

void RegisterTrainTypes();
