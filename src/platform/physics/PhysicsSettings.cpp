/*
 * Sets the world's gravity and switches off collisions between the listed layer pairs when the
 * component awakes.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/content/LoadContext.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

#include <string>

namespace px {

void PhysicsSettings::awake() {
    for (size_t i = 0; i < ignoreLayerPairs.size(); ++i) {
        const auto& pair = ignoreLayerPairs[i];
        bool valid = pair.size() == 2;
        for (int layer : pair) valid = valid && layer >= 0 && layer < 32;
        if (!valid)
            throw ContentError(scene().file(), gameObject().path() + "/PhysicsSettings/ignoreLayerPairs/" + std::to_string(i),
                               "expected two layers from 0 to 31, as [a, b]");
    }
    // The whole list is checked before the first change, and that check also keeps pair[0] and
    // pair[1] below in bounds.
    Physics& p = physics();
    p.setGravity(gravity);
    for (const auto& pair : ignoreLayerPairs) p.setLayerCollision(pair[0], pair[1], false);
}

}  // namespace px
