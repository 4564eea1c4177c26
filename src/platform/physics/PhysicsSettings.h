#pragma once
// The scene's physics settings, read once when the scene starts: gravity and the layer pairs that
// neither touch nor trigger each other. Every other pair of layers collides.
//
//   {"name": "Physics", "components": {"PhysicsSettings": {
//       "gravity": [0, -9.81, 0], "ignoreLayerPairs": [[9, 9], [8, 12]]}}}
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

#include <vector>

namespace px {

class PhysicsSettings : public Behaviour {
public:
    Vec3 gravity{0, -9.81f, 0};
    std::vector<std::vector<int>> ignoreLayerPairs;  // each [a, b] with layers 0 to 31

    // Applies the settings; a malformed pair is broken content and leaves the world as it was.
    void awake() override;

    static void describe(Fields<PhysicsSettings>& f) {
        f.field("gravity", &PhysicsSettings::gravity).field("ignoreLayerPairs", &PhysicsSettings::ignoreLayerPairs);
    }
};

}  // namespace px
