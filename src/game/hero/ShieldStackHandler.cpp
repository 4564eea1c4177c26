/*
 * Collects the pile's shields by name, so a renamed box or pointer would count as a shield.
 */
#include "game/hero/ShieldStackHandler.h"

namespace phalanx {

void ShieldStackHandler::start() {
    for (px::GameObject* child : gameObject().children())
        if (child->name != "Arrow" && child->name != "PandorasBox") shieldList.emplace_back(child);
}


}  // namespace phalanx
