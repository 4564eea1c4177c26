/*
 * Passes an agent's orders on to Navigation and keeps the flags both sides share. Orders reach the
 * crowd only while registered_ is set, which Navigation does on add and undoes on remove; outside
 * that span setDestination and warp answer false.
 */
#include "platform/nav/NavAgent.h"

#include "platform/nav/Navigation.h"

namespace px {

namespace {
std::uint64_t nextAgentId = 1;
}

NavAgent::NavAgent() : id_(nextAgentId++) {}

void NavAgent::onEnable() {
    // Cleared before add, because joining the crowd plans a path at once if hasDestination_ is
    // set.
    hasDestination_ = pathReady_ = arrived_ = stopped_ = false;
    velocity_ = {};
    navigation().add(*this);
}

void NavAgent::onDisable() {
    navigation().remove(*this);
    hasDestination_ = pathReady_ = arrived_ = stopped_ = false;
    velocity_ = {};
}

bool NavAgent::setDestination(Vec3 target) {
    if (!registered_) return false;
    // Stored before the request: plan reads destination_, and clears hasDestination_ again if no
    // mesh is near.
    destination_ = target;
    hasDestination_ = true;
    return navigation().request(*this);
}

void NavAgent::stop() {
    stopped_ = true;
    if (registered_) navigation().halt(*this, false);
}

void NavAgent::resume() {
    if (!stopped_) return;
    stopped_ = false;
    if (registered_ && hasDestination_ && !arrived_) navigation().request(*this);
}

void NavAgent::resetPath() {
    hasDestination_ = pathReady_ = arrived_ = false;
    if (registered_) navigation().halt(*this, true);
}

bool NavAgent::hasPath() const { return hasDestination_ && pathReady_; }

float NavAgent::remainingDistance() const { return registered_ ? navigation().remainingDistance(*this) : 0.0f; }

bool NavAgent::warp(Vec3 position) { return registered_ && navigation().warp(*this, position); }

bool NavAgent::isOnNavMesh() const { return registered_ && navigation().onMesh(*this); }

}  // namespace px
