#pragma once
// A navigation agent: walks its object over the navigation mesh to a destination, around obstacles
// and around other agents (a DetourCrowd agent behind this header).
//
// While the component is on, the crowd moves the object once a frame, after update, with the frame's
// scaled time; code or a tween that moves the object meanwhile puts the agent where the object now
// stands. Switched on, the agent starts where its object stands; switched off, it leaves the crowd,
// forgets its destination, and the object is left alone.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace px {

class NavAgent : public Behaviour {
public:
    float speed = 3.5f;            // top speed, units per second
    float acceleration = 8;        // units per second squared
    float angularSpeed = 120;      // degrees per second the object turns towards its motion
    float radius = 0.5f;           // other agents keep this far away
    float height = 2;
    float stoppingDistance = 0;    // it stops once the path's remaining length is this or less
    bool updateRotation = true;    // turn the object to face where it walks

    // Plans a path to the point of the mesh nearest to target and walks it (unless stopped). False when
    // the agent is off or no mesh lies near the target.
    bool setDestination(Vec3 target);
    // Halts at once, keeping the path; resume() walks on.
    void stop();
    void resume();
    bool isStopped() const { return stopped_; }
    // Drops the destination and halts.
    void resetPath();
    // A destination is set and its path has been planned (it stays until resetPath or a new destination).
    bool hasPath() const;
    Vec3 destination() const { return destination_; }
    // Length of the path still to walk; the straight distance while the path is being planned; 0 without one.
    float remainingDistance() const;
    Vec3 velocity() const { return velocity_; }
    // Moves the object and the agent to the mesh point nearest to position; false when none is near.
    bool warp(Vec3 position);
    bool isOnNavMesh() const;
    std::uint64_t id() const { return id_; }

    NavAgent();
    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<NavAgent>& f) {
        f.field("speed", &NavAgent::speed)
            .field("acceleration", &NavAgent::acceleration)
            .field("angularSpeed", &NavAgent::angularSpeed)
            .field("radius", &NavAgent::radius)
            .field("height", &NavAgent::height)
            .field("stoppingDistance", &NavAgent::stoppingDistance)
            .field("updateRotation", &NavAgent::updateRotation);
    }

private:
    friend class Navigation;
    std::uint64_t id_;
    bool registered_ = false;
    int slot_ = -1;               // index in the crowd, -1 while not in it
    bool hasDestination_ = false;
    bool pathReady_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    Vec3 destination_{};          // as asked
    Vec3 target_{};               // on the mesh
    unsigned long long targetPoly_ = 0;
    // The destination target_ and targetPoly_ were found for, and the mesh they lie on (0: none yet).
    Vec3 snappedFrom_{};
    std::uint64_t snappedMesh_ = 0;
    Vec3 written_{};              // the object's position after the crowd last moved it
    float heightOffset_ = 0;      // object height above the mesh, kept while walking
    Vec3 velocity_{};
    // Parameters as last given to the crowd.
    float sentSpeed_ = -1, sentAcceleration_ = -1, sentRadius_ = -1, sentHeight_ = -1;
};

}  // namespace px
