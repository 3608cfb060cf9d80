// The RenderCheck scene (assets/scenes/RenderCheck.json) and the check of a picture of it:
// each coloured box must show its colour at the pixels its world points project to through
// Camera::WorldToScreenPoint, and the ground just below its front edge must not; the player
// car (the Vehicles/Car template) must show its red body where its front projects.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace rendercheck {

/// One box of the scene: object name, colour class and centre (unit cubes).
struct Box {
    const char* name;
    const char* colour;
    engine::Vector3 center;
};
const std::vector<Box>& Boxes();

/// Whether a pixel reads as the named colour ("red", "green", "blue", "yellow").
bool IsColour(engine::Color c, const std::string& colour);

/// Loads the RenderCheck scene into the running engine (by its name in the build list);
/// false with the reason in error.
bool LoadScene(std::string& error);

/// The shadow scene: a grey plane seen straight down by an orthographic camera, a sun
/// slanting down toward +Z (60° below the horizon) and a unit cube held 1 m above the
/// plane's centre. With casterCastsShadows false the cube's shadow casting is off.
void BuildShadowScene(bool casterCastsShadows);
/// Ground points of the shadow scene: where the cube's shadow falls beyond its own outline,
/// and lit ground as far from the cube on the other sides.
inline constexpr engine::Vector3 kShadowedGround{0.0f, 0.0f, 1.25f};
inline const engine::Vector3 kLitGround[] = {{0.0f, 0.0f, -1.25f}, {1.25f, 0.0f, 0.0f}, {-1.25f, 0.0f, 0.0f}};

/// Checks a frame of the loaded scene (as drawn at the frame's size) against the main
/// camera's projections; returns one line per failure (empty when the frame is right).
std::vector<std::string> CheckFrame(const engine::Texture& frame);

} // namespace rendercheck
