#pragma once
// Sits on each chariot rider and relays the rider's clip events to the chariot (the parent of the
// rider's parent): a throw moment counts towards the joint throw, a clip's end ends the attack.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

namespace phalanx {

class ChariotAnimScript : public px::Behaviour {
public:
    // Animation events of the rider's attack clip.
    void ThrowSpear();
    void Attacked();

    static void describe(px::Fields<ChariotAnimScript>& f) {
        f.op("ThrowSpear", &ChariotAnimScript::ThrowSpear).op("Attacked", &ChariotAnimScript::Attacked);
    }
};

}  // namespace phalanx
