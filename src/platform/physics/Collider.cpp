/*
 * Gives each collider the next number of a program-wide counter and passes its switching on, off
 * and destruction to the physics world; a shape change is passed on only while registered.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace px {

namespace {
std::uint64_t nextColliderId = 1;
}

Collider::Collider(ShapeKind kind) : kind_(kind), id_(nextColliderId++) {}

Ref<Rigidbody> Collider::attachedRigidbody() const { return Ref<Rigidbody>(Physics::bodyOf(*this)); }

void Collider::onEnable() { physics().add(*this); }
void Collider::onDisable() { physics().remove(*this); }
void Collider::onDestroy() { physics().forget(*this); }

void Collider::shapeChanged() {
    if (registered_) physics().colliderChanged(*this);
}

}  // namespace px
