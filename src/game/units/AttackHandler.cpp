/*
 * Turns one button press into flags; a chariot's update does nothing until its Attack is set here.
 * start must have found both references first.
 */
#include "game/units/AttackHandler.h"

#include "game/Lookup.h"
#include "game/units/ChariotHandler.h"
#include "game/units/SpartanHandler.h"
#include "platform/audio/Audio.h"

namespace phalanx {

void AttackHandler::start() {
    gameManager = componentOn<GameManager>("GameManager");
    characterHandler = componentOn<CharacterHandler>("Player");
}

void AttackHandler::Attack() {
    px::audio().play("AttackHorn");
    CharacterHandler& hero = *characterHandler;
    hero.isAttacking = true;
    hero.powerUpCircle->setActive(true);

    for (const px::Ref<px::GameObject>& entry : gameManager->playerArmyList) {
        px::GameObject& unit = *entry;
        // The army list can hold the hero too; he is skipped by name, his own flag being set
        // above.
        if (unit.name == "Player") continue;
        if (unit.compareTag("PlayerArmyChariot")) unit.getComponent<ChariotHandler>()->Attack = true;
        else unit.getComponent<SpartanHandler>()->Attack = true;
    }
}

}  // namespace phalanx
