// The marker arrow over a parking spot or a vehicle zone sinks by 1 unit and shrinks to
// nothing in 0.3 s (ease in-back) when the zone fires; its own running animations stop first.
#pragma once

namespace engine {
class Transform;
}

namespace objectives {
/// Seconds the arrow takes to sink and shrink.
inline constexpr float kArrowSeconds = 0.3f;
/// How far it sinks, units of its local height.
inline constexpr float kArrowDrop = 1.0f;

void HideZoneArrow(engine::Transform* arrow);
} // namespace objectives
