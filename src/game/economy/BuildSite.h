#pragma once
// What the three kinds of build site share: the price label, paying it down one shield at a time,
// and growing the structure in the site's place. A site's children, read by index: 0 where the paid
// shields fly, 1 whose first child carries the price label.
#include "game/level/GameManager.h"
#include "platform/content/Template.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Widgets.h"

#include <string>

namespace phalanx::buildsite {

// A structure grows to full size over this time, with an out-back ease.
constexpr float kGrowSeconds = 0.3f;

// Start-up: takes the price label and shows the price, finds the level controller on the object
// "GameManager", and hides the lock overlay when there is one.
void open(px::GameObject& site, int cost, px::Ref<px::Text>& costText, px::Ref<GameManager>& gameManager,
          const px::Ref<px::GameObject>& lockPanel);

// One shield has landed on the site: the price drops by one and the label shows it. Returns true when
// this shield paid the price. A site already paid takes no further shields into account: shields
// still in flight when the price was met must not build a second structure.
bool payOne(int& cost, px::Text& costText);

// A structure just made, and its growth, for the work to do when it ends.
struct Growing {
    px::GameObject& structure;
    px::Tween growth;
};

// Creates the structure from its template at the site's x and z and the given height, with no
// rotation, starts its growth to full size, gives it its name and clears the hero's isOnSite, in this
// order.
Growing grow(const px::Template& structure, const px::GameObject& site, float height, const std::string& name,
             GameManager& level);

}  // namespace phalanx::buildsite
