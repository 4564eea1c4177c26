// Sphere queries: the switched-on colliders touching a sphere, on the transforms as they are now.
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace px {

using namespace detail;

std::vector<Ref<Collider>> Physics::overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask) {
    std::vector<Ref<Collider>> out;
    for (Collider* c : colliders_) {
        const GameObject& o = c->gameObject();
        if (!((layerMask >> layerOf(o)) & 1u)) continue;
        const Transform& t = o.transform();
        if (touchesSphere(geometryOf(*c, t.lossyScale()), t.position(), t.rotation(), centre, radius)) out.emplace_back(c);
    }
    return out;
}

}  // namespace px
