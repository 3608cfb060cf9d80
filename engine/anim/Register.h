// Registers the animation module's types (Animator, AnimatorState, AnimatorTransition).
#pragma once

namespace engine {
void RegisterAnimTypes();
}
