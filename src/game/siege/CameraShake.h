#pragma once
// Shakes the camera for a moment when switched on (a catapult boulder landing), then puts it back
// where it was.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace phalanx {

class CameraShake : public px::Behaviour {
public:
    // One activation lasts this long before the shake switches itself off, seconds.
    static constexpr float kActivationSeconds = 1.0f;

    // What is shaken; the camera itself when not set.
    px::Ref<px::GameObject> camTransform;
    // Shake time left, seconds; nothing restores it once it has run out.
    float shakeDuration = 0;
    // Radius of the shake.
    float shakeAmount = 0.7f;
    // How fast shakeDuration runs down per second.
    float decreaseFactor = 1.0f;
    // Position recorded when the shake was switched on.
    px::Vec3 originalPos;

    void awake() override;
    void start() override;
    // Each activation records where the camera is and switches the shake off again after 1 s.
    void onEnable() override;
    void update() override;

    static void describe(px::Fields<CameraShake>& f) {
        f.field("camTransform", &CameraShake::camTransform)
            .field("shakeDuration", &CameraShake::shakeDuration)
            .field("shakeAmount", &CameraShake::shakeAmount)
            .field("decreaseFactor", &CameraShake::decreaseFactor)
            .field("originalPos", &CameraShake::originalPos);
    }
};

}  // namespace phalanx
