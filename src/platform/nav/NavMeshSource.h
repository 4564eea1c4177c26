#pragma once
// Marks an object as navigation geometry: a box (`center`, `size` in the object's local space, turned
// and scaled with it) that agents walk on (`walkable`, the ground) or walk around (an obstacle: a wall,
// a building). The navigation mesh is built from every switched-on source when the scene has loaded,
// and again before the next agent update whenever a source is switched on or off.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace px {

class NavMeshSource : public Behaviour {
public:
    bool walkable = true;
    Vec3 center{};
    Vec3 size{1, 1, 1};

    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<NavMeshSource>& f) {
        f.field("walkable", &NavMeshSource::walkable).field("center", &NavMeshSource::center).field("size", &NavMeshSource::size);
    }
};

}  // namespace px
