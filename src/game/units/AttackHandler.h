#pragma once
// The attack order: the attack button marks the hero as attacking and sends every allied soldier
// and chariot in the army list against the enemy.
#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

namespace phalanx {

class AttackHandler : public px::Behaviour {
public:
    // The level controller and the hero, on the objects "GameManager" and "Player", found at start.
    px::Ref<GameManager> gameManager;
    px::Ref<CharacterHandler> characterHandler;

    void start() override;
    // Bound to the attack button. Marks the hero as attacking, shows his power-up circle and sets
    // Attack on every soldier and chariot of the army as it is now; units made later stay in the
    // formation. Nothing here is ever cleared, so pressing it again changes nothing more.
    void Attack();

    static void describe(px::Fields<AttackHandler>& f) {
        f.field("gameManager", &AttackHandler::gameManager)
            .field("characterHandler", &AttackHandler::characterHandler)
            .op("Attack", &AttackHandler::Attack);
    }
};

}  // namespace phalanx
