#pragma once
// One place of the formation: a soldier stands at this object's world position. The places are the
// children of a holder (spear, sword, chariot, second chariot), handed out in child order.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

namespace phalanx {

class PositionSlot : public px::Behaviour {
public:
    // A soldier has been sent here. Production sets it; only the wave reset clears it.
    bool hasOccupied = false;

    static void describe(px::Fields<PositionSlot>& f) { f.field("hasOccupied", &PositionSlot::hasOccupied); }
};

}  // namespace phalanx
