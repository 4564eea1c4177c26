/*
 * Carries a build site from start-up to finished structure for the handlers that own the price,
 * label and level references. Those handlers call open first, because it fills the label and level
 * references that payOne and grow later work through. When payOne returns true, the handler calls
 * grow and decides from the returned tween what happens once the structure stands.
 */
#include "game/economy/BuildSite.h"

#include "game/hero/CharacterHandler.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"

namespace phalanx::buildsite {

void open(px::GameObject& site, int cost, px::Ref<px::Text>& costText, px::Ref<GameManager>& gameManager,
          const px::Ref<px::GameObject>& lockPanel) {
    px::GameObject& label = site.child(1).child(0);
    costText = label.getComponent<px::Text>();
    if (!costText) throw px::MissingReference(label.path() + " has no text to show the site's price");
    costText->text = std::to_string(cost);

    px::GameObject* controller = px::scene().find("GameManager");
    if (!controller) throw px::MissingReference("no object named \"GameManager\" for " + site.path());
    gameManager = controller->getComponent<GameManager>();

    if (px::GameObject* lock = lockPanel.get()) lock->setActive(false);
}

bool payOne(int& cost, px::Text& costText) {
    // At cost 1 the call lowers it to 0 and returns true; the next call stops here with false, so
    // payment is reported once.
    if (cost <= 0) return false;
    --cost;
    costText.text = std::to_string(cost);
    return cost <= 0;
}

Growing grow(const px::Template& structure, const px::GameObject& site, float height, const std::string& name,
             GameManager& level) {
    px::audio().play("BuildComplete");
    const px::Vec3 at = site.transform().position();
    px::GameObject& made = px::instantiate(structure, {at.x, height, at.z}, px::Quat::identity());
    px::Tween growth = px::tweens().scale(made, 1.0f, kGrowSeconds).setEase(px::Ease::OutBack);
    made.name = name;
    level.characterHandler->isOnSite = false;
    return {made, growth};
}

}  // namespace phalanx::buildsite
