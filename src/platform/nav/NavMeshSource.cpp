/*
 * Adds the source to Navigation while it is switched on.
 */
#include "platform/nav/NavMeshSource.h"

#include "platform/nav/Navigation.h"

namespace px {

void NavMeshSource::onEnable() { navigation().add(*this); }
void NavMeshSource::onDisable() { navigation().remove(*this); }

}  // namespace px
