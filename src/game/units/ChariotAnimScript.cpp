#include "game/units/ChariotAnimScript.h"

#include "game/units/ChariotHandler.h"

namespace phalanx {

namespace {

// The rider sits in the riders' group, whose parent is the chariot.
ChariotHandler& chariotOf(const px::GameObject& rider) {
    const px::GameObject* group = rider.parent();
    const px::GameObject* chariot = group ? group->parent() : nullptr;
    px::Ref<ChariotHandler> handler = chariot ? chariot->getComponent<ChariotHandler>() : nullptr;
    if (!handler) throw px::MissingReference("the rider " + rider.path() + " sits in no chariot");
    return *handler;
}

}  // namespace

void ChariotAnimScript::ThrowSpear() { chariotOf(gameObject()).animCtr += 1; }

void ChariotAnimScript::Attacked() { chariotOf(gameObject()).hasAttacked = false; }

}  // namespace phalanx
