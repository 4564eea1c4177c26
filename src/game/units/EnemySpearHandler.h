#pragma once
// Marks a thrown enemy spear, so that the hero counts each spear's hit only once.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

namespace phalanx {

class EnemySpearHandler : public px::Behaviour {
public:
    bool hasHit = false;

    static void describe(px::Fields<EnemySpearHandler>& f) { f.field("hasHit", &EnemySpearHandler::hasHit); }
};

}  // namespace phalanx
