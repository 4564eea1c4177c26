#pragma once
// A siege weapon's firing zone: a trigger volume the hero walks into, whose child 1 carries the reload
// bar (an image filled from 0 to 1 while the weapon reloads) and child 2 the ready marker.
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace phalanx::firingZone {

// Hides the zone while the weapon fires; its ready marker stays hidden until the weapon is loaded again.
void hide(px::GameObject& zone);
// Shows the zone again with an empty reload bar that fills over `seconds`, linear. The caller hangs
// the end of the reload on the returned tween's completion.
px::Tween startReload(px::GameObject& zone, float seconds);
// The reload is over: the ready marker shows while enemy soldiers are left to shoot at.
void showReady(px::GameObject& zone, bool enemiesLeft);

}  // namespace phalanx::firingZone
