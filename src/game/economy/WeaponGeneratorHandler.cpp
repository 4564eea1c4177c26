// A weapon-generator site: paid down shield by shield, it grows a forge of its kind in its place and
// sets it producing once it has grown.
#include "game/economy/WeaponGeneratorHandler.h"

#include "game/economy/BuildSite.h"
#include "game/economy/GeneratorHandler.h"
#include "platform/core/Scene.h"

namespace phalanx {

namespace {

// The forge stands on its base at this height.
constexpr float kForgeHeight = 1.02f;

}  // namespace

void WeaponGeneratorHandler::start() { buildsite::open(gameObject(), cost, costText, gameManager, lockPanel); }

void WeaponGeneratorHandler::updateCost() {
    if (buildsite::payOne(cost, *costText)) buildStructure();
}

void WeaponGeneratorHandler::buildStructure() {
    auto [forge, growth] = buildsite::grow(weaponGeneratorPrefab, gameObject(), kForgeHeight, "Weapon Generator", *gameManager);
    auto made = forge.getComponent<GeneratorHandler>();
    if (!made) throw px::MissingReference(weaponGeneratorPrefab.path() + " carries no GeneratorHandler");
    // The site numbers its kinds spear 0, sword 1; the forge sword 0, spear 1.
    made->currentType = StructureType == structureType::spear ? GeneratorHandler::generatorType::spear
                                                               : GeneratorHandler::generatorType::sword;
    growth.onComplete([generator = made, site = px::Ref<px::GameObject>(gameObject())] {
        generator->gameObject().child(2).setActive(true);
        generator->StartProduction();
        px::destroy(*site);
    });
}

}  // namespace phalanx
