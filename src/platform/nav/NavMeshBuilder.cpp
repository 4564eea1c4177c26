/*
 * Runs boxes through Recast's stages, from triangles to height field, regions, contours and
 * polygons, and packs the result as one Detour tile. Each stage reads what earlier ones left, so
 * their order is fixed, and the first to fail ends the build with a reason in `error`. Packing and
 * loading are separate steps, so bytes that were kept can become a mesh without a rebuild.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace px {

namespace {

// Ties each Recast object to its own free function, so that every early return in the build
// releases what was allocated so far.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Detour's default query filter skips a polygon whose flags are all zero, so a walkable one needs
// at least one bit set.
constexpr unsigned short kWalkableFlag = 1;
constexpr float kMaxCells = 4.0e6f;  // the grid grows coarser beyond this many cells

// Three floats per vertex, three indices per triangle, one area per triangle; the triangle count
// is later taken from `areas`, so `tris` and `areas` must grow together.
struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

// Twelve triangles per box; a face is walkable when its box is and it faces up within the slope limit.
void addBox(Soup& soup, const NavBox& box, float minUp) {
    const int base = static_cast<int>(soup.verts.size() / 3);
    // The bits of i pick the signs: corner 5 (binary 101) is +x, -y, +z. The face table below
    // relies on this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{i & 1 ? box.halfExtents.x : -box.halfExtents.x, i & 2 ? box.halfExtents.y : -box.halfExtents.y,
                         i & 4 ? box.halfExtents.z : -box.halfExtents.z};
        const Vec3 p = box.centre + box.rotation * local;
        soup.verts.insert(soup.verts.end(), {p.x, p.y, p.z});
    }
    // Corner indices of each face (bit 0 = +x, bit 1 = +y, bit 2 = +z) with its outward normal.
    struct Face {
        int a, b, c, d;
        Vec3 normal;
    };
    static const Face faces[] = {{2, 6, 7, 3, {0, 1, 0}},  {0, 1, 5, 4, {0, -1, 0}}, {1, 3, 7, 5, {1, 0, 0}},
                                 {0, 4, 6, 2, {-1, 0, 0}}, {4, 5, 7, 6, {0, 0, 1}},  {0, 2, 3, 1, {0, 0, -1}}};
    for (const Face& f : faces) {
        // Every face is tested after rotation, so a box rolled 90 degrees is walked on by
        // whichever side now points up. At a 45 degree limit minUp is about 0.707: a top tilted by
        // 30 degrees (0.866) passes. Faces that fail still go into the soup, because they have to
        // block.
        const bool up = box.walkable && (box.rotation * f.normal).y >= minUp;
        const unsigned char area = up ? RC_WALKABLE_AREA : RC_NULL_AREA;
        soup.tris.insert(soup.tris.end(), {base + f.a, base + f.b, base + f.c, base + f.a, base + f.c, base + f.d});
        soup.areas.insert(soup.areas.end(), {area, area});
    }
}

}  // namespace

bool buildNavMeshData(const std::vector<NavBox>& boxes, const NavBuildSettings& s, NavMeshData& out, std::string& error) {
    // Also true for an empty list, so the bounds below are never taken from zero vertices.
    if (std::none_of(boxes.begin(), boxes.end(), [](const NavBox& b) { return b.walkable; })) {
        error = "no walkable navigation geometry";
        return false;
    }
    Soup soup;
    const float minUp = std::cos(s.agentMaxSlope * kDeg2Rad);
    for (const NavBox& b : boxes) addBox(soup, b, minUp);
    const int nverts = static_cast<int>(soup.verts.size() / 3), ntris = static_cast<int>(soup.areas.size());

    rcConfig cfg{};
    rcCalcBounds(soup.verts.data(), nverts, cfg.bmin, cfg.bmax);
    const float spanX = cfg.bmax[0] - cfg.bmin[0], spanZ = cfg.bmax[2] - cfg.bmin[2];
    // A ground of 1000 x 1000 gives sqrt(1000000 / 4000000) = 0.5, which replaces a cell size of
    // 0.2 and holds the grid to about 2000 x 2000 cells.
    cfg.cs = std::max(s.cellSize, std::sqrt(spanX * spanZ / kMaxCells));
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes in whole cells, rounded against the agent: height and radius up, climb down. A radius
    // of 0.4 on 0.5 cells becomes 1 cell; a climb of 0.35 on 0.1 cells becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Counted in cells: at a cell size of 0.2 an isolated patch under 64 cells, or 2.56 square
    // units, is dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour accepts no more than 6 vertices per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6 * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    auto fail = [&](const char* step) {
        error = std::string("Recast could not ") + step;
        return false;
    };
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("create the height field");
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), soup.areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return fail("rasterize the geometry");
    // This filter can make spans walkable, while the next two only take walkability away, so it
    // goes first.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compact the height field");
    // The compact field holds all that later stages need, so the larger structure's memory is
    // given back early.
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erode the walkable area");
    // The regions are grown from this distance field, which must be measured after erosion has
    // moved the edges.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("build the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("build regions");

    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("trace contours");
    PolyMesh mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) return fail("build polygons");
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return fail("build the detail mesh");
    // Erosion can remove everything without any stage failing: a lone box 0.6 wide loses 0.4 from
    // each side.
    if (mesh->npolys == 0) {
        error = "the walkable area is too small for the agents";
        return false;
    }
    for (int i = 0; i < mesh->npolys; ++i) mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // The params only point into `mesh` and `detail`, which must outlive the packing call. The
    // agent's sizes go in as world units here, not cells.
    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("pack the navigation mesh");
    // `out` is written only here, so a failed build leaves it as it was.
    out.assign(data, data + size);
    dtFree(data);
    return true;
}

NavMeshPtr loadNavMesh(const NavMeshData& data, std::string& error) {
    // Detour keeps the tile's bytes and frees them with the mesh, so they go into memory of its own.
    auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
    NavMeshPtr nav(dtAllocNavMesh());
    if (!copy || !nav) {
        dtFree(copy);
        error = "out of memory for the navigation mesh";
        return nullptr;
    }
    std::copy(data.begin(), data.end(), copy);
    // With DT_TILE_FREE_DATA the mesh owns the bytes once init succeeds; after a failure they
    // still belong to this function.
    if (dtStatusFailed(nav->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(copy);
        error = "Detour could not load the navigation mesh";
        return nullptr;
    }
    return nav;
}

NavMeshPtr buildNavMesh(const std::vector<NavBox>& boxes, const NavBuildSettings& settings, std::string& error) {
    NavMeshData data;
    if (!buildNavMeshData(boxes, settings, data, error)) return nullptr;
    return loadNavMesh(data, error);
}

}  // namespace px
