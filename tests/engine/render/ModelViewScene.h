// The model view: one committed model on a plain background, seen from the front left and a
// little above, framed so that its bounds fill about half the picture. render-check shows it
// with --model; the window tests check the picture's rough statistics.
#pragma once

#include "engine/math/Color.h"

#include <string>

namespace rendercheck {

/// The background colour of the model view (no model pixel is exactly this).
inline constexpr engine::Color kModelViewBackground{0.0f, 1.0f, 1.0f, 1.0f};

/// Builds the view of the model at resource path `model` ("Models/Car"); false with error set
/// when the model cannot be loaded. With `clip`, an animator plays that clip of the model on
/// it (a skinned figure bends on the GPU).
bool LoadModelView(const std::string& model, std::string& error, const std::string& clip = "");

} // namespace rendercheck
