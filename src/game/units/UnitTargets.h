#pragma once
// How units find, reach and face what they fight: the nearest object of a target list, a direct step
// towards a point, turning on the spot towards a point, and a badge or bar that keeps facing the camera.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <vector>

namespace phalanx::units {

using ObjectList = std::vector<px::Ref<px::GameObject>>;

// The nearest object of the list to `from`, in one pass over squared distances (no square roots); of
// two at the same distance the earlier one wins. Entries whose object is destroyed count as absent.
// nullptr when the list holds no live object, so the caller keeps the target it had. Allied units take
// the result as it is; enemies and the boss also drop it when it is 6 or farther away.
px::GameObject* closest(const ObjectList& list, px::Vec3 from);

// Moves an object straight towards a point by `distance`, never past it: the direct steps by which
// enemies, the boss and chariots move (the foot soldier walks by its navigation agent).
void stepTowards(px::GameObject& object, px::Vec3 goal, float distance);

// Turns a unit to look at a point level with itself: towards the point's x and z at its own height,
// so it never tilts up or down.
void faceFlat(px::GameObject& unit, px::Vec3 point);

// Turns an object (a rank badge, a health bar) so that its forward points at the camera's position.
void faceCamera(px::GameObject& object, const px::GameObject& camera);

// The scene object named "MainCamera", which badges and bars face; a scene without it is broken.
px::GameObject& mainCamera();

}  // namespace phalanx::units
