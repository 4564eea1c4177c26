#pragma once
// The navigation room: the navigation mesh built with Recast from the scene's NavMeshSource boxes,
// and the DetourCrowd that walks the NavAgents over it (Recast and Detour behind this header).
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace px {

class NavAgent;
class NavMeshSource;
struct NavBuildSettings;

class Navigation {
public:
    Navigation();
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Grid resolution and the agent size the mesh is made for; a change takes effect at rebuild().
    NavBuildSettings& settings();

    // Where the mesh built when a scene loads is kept for the next start (the app's data folder); empty,
    // as in a new engine, keeps nothing. A later build (a source switched on or off) is not kept.
    void setCacheFile(std::string file);

    // Builds the mesh now from the switched-on sources and puts every switched-on agent back on it where
    // its object stands, with its destination planned again. False (with an error line) when nothing
    // walkable is there.
    bool rebuild();
    bool hasNavMesh() const;
    // The mesh point nearest to p within 2 units across and 4 up or down.
    bool nearestPoint(Vec3 p, Vec3& onMesh) const;
    // Corner points of the shortest path from one point to another (both snapped to the mesh); empty
    // when there is none.
    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;

    // Moves the switched-on agents (after every update of the frame).
    void updatePhase(float dt);
    void sceneCleared();
    void sceneLoaded();

    // Called by the components as they are switched on and off.
    void add(NavMeshSource& source);
    void remove(NavMeshSource& source);
    void add(NavAgent& agent);
    void remove(NavAgent& agent);
    // The agent's requests, carried out on the crowd.
    bool request(NavAgent& agent);
    void halt(NavAgent& agent, bool dropPath);
    bool warp(NavAgent& agent, Vec3 position);
    float remainingDistance(const NavAgent& agent) const;
    bool onMesh(const NavAgent& agent) const;
    // Builds the mesh if sources changed and brings waiting agents into the crowd.
    void ensureReady();

private:
    bool rebuild(bool useCache);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The current engine's navigation.
Navigation& navigation();

}  // namespace px
