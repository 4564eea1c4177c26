#pragma once
// Advances every animator in the animator phase of the frame, in the order they first woke.
#include "platform/core/Ref.h"

#include <vector>

namespace px {

class Animator;

class AnimatorSystem {
public:
    void add(Animator& animator);
    // Steps each switched-on animator by dt; clip events fire here. Animators made by an event in this
    // phase start with the next frame.
    void animatorPhase(float dt);
    void sceneCleared() { animators_.clear(); }

private:
    std::vector<Ref<Animator>> animators_;
};

// The current engine's animators.
AnimatorSystem& animators();

}  // namespace px
