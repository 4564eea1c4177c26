#pragma once
// Frame time. deltaTime is scaled and capped; inside fixed steps it is the fixed step.
namespace px {

struct Time {
    float deltaTime = 0;            // scaled seconds of this frame (the fixed step inside fixedUpdate)
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;            // 0 pauses fixed steps, tweens and routines
    float maxDeltaTime = 0.1f;      // a long frame counts as this much
    double time = 0;                // scaled game time since start
    double unscaledTime = 0;
    long long frameCount = 0;       // frames completed
    bool inFixedStep = false;
};

// The current engine's time.
Time& time();

}  // namespace px
