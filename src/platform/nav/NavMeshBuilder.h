#pragma once
// Builds a Detour navigation mesh with Recast from boxes: the tops of walkable boxes become the mesh,
// obstacle boxes cut holes in it, and the walkable area keeps the agent radius away from every edge.
// Internal to the navigation room.
#include "platform/core/Math.h"

#include <DetourNavMesh.h>

#include <memory>
#include <string>
#include <vector>

namespace px {

struct NavBox {
    Vec3 centre;
    Quat rotation;
    Vec3 halfExtents;
    bool walkable = true;  // false: an obstacle, nothing stands on it or walks through it
};

// How finely the mesh follows the boxes and which agents it is made for.
struct NavBuildSettings {
    float cellSize = 0.2f;      // world units across one grid cell; coarser on very large grounds
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;   // the mesh keeps this far from walls and obstacles
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45;   // degrees
};

// Raise this when buildNavMeshData makes a different mesh from the same boxes and settings, so that
// meshes kept from an earlier build of the game are built again.
constexpr int kNavBuildVersion = 1;

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Detour's packed mesh: one tile, as dtCreateNavMeshData makes it and dtNavMesh::init reads it.
using NavMeshData = std::vector<unsigned char>;

// Builds the packed mesh into `out`; false with the reason in error (no walkable box, a Recast step failed).
bool buildNavMeshData(const std::vector<NavBox>& boxes, const NavBuildSettings& settings, NavMeshData& out, std::string& error);
// A mesh over packed data that is known to be sound (built, or checked by the cache); null with the reason in error.
NavMeshPtr loadNavMesh(const NavMeshData& data, std::string& error);
// buildNavMeshData, then loadNavMesh.
NavMeshPtr buildNavMesh(const std::vector<NavBox>& boxes, const NavBuildSettings& settings, std::string& error);

}  // namespace px
