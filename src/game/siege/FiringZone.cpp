/*
 * Takes a firing zone through hiding, reloading and ready by switching its objects on and off,
 * keeping no state of its own.
 */
#include "game/siege/FiringZone.h"

#include "platform/ui/Widgets.h"

namespace phalanx::firingZone {

namespace {

px::GameObject& readyMarker(px::GameObject& zone) { return zone.child(2); }

px::Image& reloadBar(px::GameObject& zone) {
    auto bar = zone.child(1).getComponent<px::Image>();
    if (!bar) throw px::MissingReference(zone.child(1).path() + " has no image to show the reload");
    return *bar;
}

}  // namespace

void hide(px::GameObject& zone) {
    zone.setActive(false);
    // Switched off separately, because showing the zone again would bring back a marker left on.
    readyMarker(zone).setActive(false);
}

px::Tween startReload(px::GameObject& zone, float seconds) {
    zone.setActive(true);
    px::Image& bar = reloadBar(zone);
    // Emptied first so the fill runs from 0; over 180 seconds it stands at half after 90.
    bar.fillAmount = 0;
    px::Tween fill = px::tweens().fill(bar, 1, seconds).setEase(px::Ease::Linear);
    readyMarker(zone).setActive(false);
    return fill;
}

void showReady(px::GameObject& zone, bool enemiesLeft) {
    if (enemiesLeft) readyMarker(zone).setActive(true);
}

}  // namespace phalanx::firingZone
