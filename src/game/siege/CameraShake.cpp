#include "game/siege/CameraShake.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace phalanx {

namespace {

px::Routine switchOffAfter(CameraShake& shake, float seconds) {
    co_await px::wait(seconds);
    shake.setEnabled(false);
}

}  // namespace

// Taken at creation already, so that a shake switched on in the scene (which activates before the
// level starts) has something to shake.
void CameraShake::awake() {
    if (!camTransform) camTransform = px::Ref<px::GameObject>(&gameObject());
}

void CameraShake::start() {
    if (!camTransform) camTransform = px::Ref<px::GameObject>(&gameObject());
}

void CameraShake::onEnable() {
    originalPos = camTransform->transform().position();
    // A routine left over from an activation cut short would switch this one off early.
    stopAllRoutines();
    startRoutine(switchOffAfter(*this, kActivationSeconds));
}

void CameraShake::update() {
    px::Transform& shaken = camTransform->transform();
    if (shakeDuration > 0) {
        shaken.setPosition(originalPos + px::random().insideUnitSphere() * shakeAmount);
        shakeDuration -= px::time().deltaTime * decreaseFactor;
    } else {
        shakeDuration = 0;
        shaken.setLocalPosition(originalPos);
    }
}

}  // namespace phalanx
