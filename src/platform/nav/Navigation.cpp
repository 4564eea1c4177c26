/*
 * Gathers the switched-on sources into boxes, gets a mesh for them, and runs a Detour crowd whose
 * results are written back to the agents' objects. Source changes only set a dirty flag;
 * ensureReady then rebuilds before the next request, warp or update. The query and the crowd both
 * point into the mesh, so they are dropped before it and made after it. An agent's slot_ is its
 * index in the current crowd, or -1 while it waits to join. Each frame updatePhase passes changed
 * parameters and moved objects to the crowd, steps it, and copies positions, headings and arrivals
 * back.
 */
#include "platform/nav/Navigation.h"

#include "platform/core/GameObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/services/Log.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace px {

namespace {

// Detour objects come from its own allocation functions and have to go back through the matching
// free function, not through delete.
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

constexpr float kSearchExtents[3] = {2, 4, 2};  // how far from a point the nearest mesh point may lie
constexpr float kArrival = 0.05f;               // closer than this to the end of its path, an agent has arrived
constexpr float kTurnMinSpeed = 0.1f;           // slower than this, an agent keeps its facing
// The number of nodes a path search may use. A search that runs out before the end gives a partial
// result, which findPath reports as no path.
constexpr int kQueryNodes = 2048;
// Index into the four levels that setAvoidance fills.
constexpr int kAvoidanceQuality = 2;

Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

// Translates the component's public fields, which other code can set to any value, into crowd
// parameters. The ranges follow the radius: 0.5 gives a neighbour range of 6 and a path
// optimization range of 15.
dtCrowdAgentParams paramsOf(const NavAgent& a) {
    dtCrowdAgentParams p{};
    // The floor keeps the radius, and with it the two ranges derived from it, above zero.
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                    DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = kAvoidanceQuality;
    p.queryFilterType = 0;
    return p;
}

void setAvoidance(dtCrowd& crowd) {
    // Four quality levels, from coarse to fine velocity sampling.
    const int shapes[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams params;
        // Starts from level 0 of the crowd so that the fields not set here keep the crowd's own
        // values. The first pass overwrites level 0, but only in fields that each later pass sets
        // again.
        std::memcpy(&params, crowd.getObstacleAvoidanceParams(0), sizeof(params));
        params.velBias = 0.5f;
        params.adaptiveDivs = static_cast<unsigned char>(shapes[i][0]);
        params.adaptiveRings = static_cast<unsigned char>(shapes[i][1]);
        params.adaptiveDepth = static_cast<unsigned char>(shapes[i][2]);
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

// The crowd limits how fast a velocity may change, so without clearing all of these an agent would
// slide on for a while after its target is gone.
void haltAgent(dtCrowdAgent& ag) {
    std::fill(std::begin(ag.vel), std::end(ag.vel), 0.0f);
    std::fill(std::begin(ag.nvel), std::end(ag.nvel), 0.0f);
    std::fill(std::begin(ag.dvel), std::end(ag.dvel), 0.0f);
    ag.desiredSpeed = 0;
}

}  // namespace

// Members are destroyed in reverse order, so the crowd and the query go before the mesh they point
// into; keep the mesh declared ahead of them.
struct Navigation::Impl {
    NavBuildSettings settings;
    NavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    // Capacity and maxRadius only grow while a scene runs, and sceneCleared puts them back.
    // Changing either needs a new crowd, since both are fixed when it is initialized.
    int capacity = 64;
    float maxRadius = 1;
    std::vector<NavMeshSource*> sources;  // in the order they were switched on
    std::vector<NavAgent*> agents;        // by id
    // Set when a source is added or removed, and cleared as a rebuild starts.
    bool dirty = false;
    // Counts the meshes made: an agent's snapped destination is good while this has not moved.
    std::uint64_t meshNumber = 0;
    std::string cacheFile;
    // The last meshes made, the newest last: the same geometry comes back within a run (a level's
    // walls all down leave the ground it started with), and its mesh is then taken, not built again.
    struct Made {
        std::uint64_t key;
        NavMeshData data;
    };
    // Survives sceneCleared: the key covers boxes and settings, so an entry also serves a later
    // scene with the same geometry.
    std::vector<Made> made;
    static constexpr std::size_t kMadeKept = 8;

    // The packed mesh for these boxes: one made before in this run, else read from the cache file
    // when asked to and it holds them, else built (and then kept in the file when asked to).
    bool meshData(const std::vector<NavBox>& boxes, bool useCache, NavMeshData& data, std::string& error) {
        const std::uint64_t key = navMeshKey(boxes, settings);
        auto found = std::find_if(made.begin(), made.end(), [key](const Made& m) { return m.key == key; });
        if (found != made.end()) {
            // Moves the entry found to the end, so the front is the one unused for longest: taking
            // A from A, B, C leaves B, C, A.
            std::rotate(found, found + 1, made.end());
            data = made.back().data;
            return true;
        }
        const bool file = useCache && !cacheFile.empty();
        // A failed load may leave bytes in data; the build that follows is handed the same buffer.
        if (!(file && NavMeshCache(cacheFile).load(key, data))) {
            if (!buildNavMeshData(boxes, settings, data, error)) return false;
            if (file) NavMeshCache(cacheFile).store(key, data);
        }
        // Makes room for the ninth mesh by dropping the one at the front.
        if (made.size() == kMadeKept) made.erase(made.begin());
        made.push_back({key, data});
        return true;
    }

    // Needs a mesh. Slots are indices into the old crowd, so they are cleared whether or not the
    // new one starts; callers follow with fillCrowd to bring the agents in.
    void makeCrowd() {
        crowd.reset(dtAllocCrowd());
        if (!crowd || !crowd->init(capacity, maxRadius, mesh.get())) {
            log().error("Navigation: cannot start a crowd of {} agents", capacity);
            crowd.reset();
        } else {
            setAvoidance(*crowd);
        }
        for (NavAgent* a : agents) a->slot_ = -1;
    }

    // Puts a switched-on agent into the crowd where its object stands; grows the crowd when it is full.
    void join(NavAgent& a) {
        if (!crowd || a.slot_ >= 0) return;
        // The new crowd takes in all listed agents, this one included, so there is nothing left to
        // do here. That relies on the agent being in the list already, which is why add inserts it
        // before calling join.
        if (a.radius > maxRadius) {
            maxRadius = a.radius;
            makeCrowd();
            fillCrowd();
            return;
        }
        const Vec3 p = a.transform().position();
        const dtCrowdAgentParams params = paramsOf(a);
        const int slot = crowd->addAgent(&p.x, &params);
        // The crowd is full: 64 places become 128 and everyone joins again. A loop in fillCrowd
        // that led here simply goes on, skipping agents that now have a slot.
        if (slot < 0) {
            capacity *= 2;
            makeCrowd();
            fillCrowd();
            return;
        }
        a.slot_ = slot;
        // Remembers what the crowd was told, so updatePhase sends parameters only after a change.
        a.sentSpeed_ = a.speed, a.sentAcceleration_ = a.acceleration, a.sentRadius_ = a.radius, a.sentHeight_ = a.height;
        const dtCrowdAgent* ag = crowd->getAgent(slot);
        // How far the object's origin stands above the mesh: an object at height 1.2 over a mesh
        // point at 0.2 keeps 1.0, which updatePhase adds to the crowd's height.
        a.heightOffset_ = ag->state == DT_CROWDAGENT_STATE_WALKING ? p.y - ag->npos[1] : 0.0f;
        // The last position agreed with the crowd. When the object is found elsewhere, updatePhase
        // takes it as moved by other code and teleports the agent.
        a.written_ = p;
        a.velocity_ = {};
        // Lets a destination outlive its crowd: after a rebuild the agent sets off for it again.
        if (a.hasDestination_) plan(a);
    }
    void fillCrowd() {
        for (NavAgent* a : agents)
            if (a->slot_ < 0 && crowd) join(*a);
    }

    // Snaps the agent's destination to the mesh and sends it on its way unless it is stopped.
    // A destination asked again on the same mesh (a unit asks for its target every frame) snaps to the
    // same polygon and point, so the last answer is taken without searching the mesh.
    bool plan(NavAgent& a) {
        if (!query) {
            a.hasDestination_ = false;
            return false;
        }
        // A polygon reference is good only for the mesh it came from, hence the mesh number beside
        // the point. Mesh numbers start at 1, so a snappedMesh_ of 0 matches none and forces a
        // search.
        if (a.snappedMesh_ != meshNumber || std::memcmp(&a.snappedFrom_, &a.destination_, sizeof(Vec3)) != 0) {
            dtPolyRef ref = 0;
            float nearest[3];
            if (dtStatusFailed(query->findNearestPoly(&a.destination_.x, kSearchExtents, &filter, &ref, nearest)) || !ref) {
                a.snappedMesh_ = 0;
                a.hasDestination_ = false;
                return false;
            }
            a.targetPoly_ = ref;
            a.target_ = toVec(nearest);
            a.snappedFrom_ = a.destination_;
            a.snappedMesh_ = meshNumber;
        }
        const dtPolyRef ref = a.targetPoly_;
        const float nearest[3] = {a.target_.x, a.target_.y, a.target_.z};
        // The crowd finds the path during its later updates, so the agent counts as waiting until
        // updatePhase sees the result.
        a.pathReady_ = false;
        a.arrived_ = false;
        // A stopped or waiting agent keeps only the snapped target.
        if (a.slot_ >= 0 && !a.stopped_) crowd->requestMoveTarget(a.slot_, ref, nearest);
        return true;
    }

    // The agent jumps to the mesh point nearest to p (code moved its object).
    void teleport(NavAgent& a, Vec3 p) {
        // Expects an agent with a slot, and so a crowd and a query.
        dtCrowdAgent* ag = crowd->getEditableAgent(a.slot_);
        dtPolyRef ref = 0;
        float nearest[3];
        a.written_ = p;
        // Searches with the crowd's own extents, the ones it uses when an agent is added. With no
        // mesh in reach the agent keeps its slot but becomes invalid, so updatePhase leaves its
        // object alone.
        if (dtStatusFailed(query->findNearestPoly(&p.x, crowd->getQueryHalfExtents(), &filter, &ref, nearest)) || !ref) {
            ag->state = DT_CROWDAGENT_STATE_INVALID;
            haltAgent(*ag);
            return;
        }
        // The old corridor, boundary, neighbours and corners describe the place the agent left;
        // stale ones would steer it from there.
        ag->corridor.reset(ref, nearest);
        ag->boundary.reset();
        ag->partial = false;
        ag->topologyOptTime = 0;
        ag->targetReplanTime = 0;
        ag->nneis = 0;
        ag->ncorners = 0;
        std::copy(nearest, nearest + 3, ag->npos);
        haltAgent(*ag);
        ag->state = DT_CROWDAGENT_STATE_WALKING;
        a.heightOffset_ = p.y - nearest[1];
        // Resetting the corridor lost the path, so the target is asked for again from the new
        // place.
        if (a.hasDestination_ && !a.stopped_) {
            a.arrived_ = false;
            crowd->requestMoveTarget(a.slot_, a.targetPoly_, &a.target_.x);
        } else {
            crowd->resetMoveTarget(a.slot_);
        }
    }

    // The rest of the path when its end is among the crowd's next few corners, else a large number:
    // cheap enough for the arrival check of every agent each frame.
    static float lengthToEnd(const dtCrowdAgent& ag) {
        // No corners counts as zero distance, so the caller must first know that a path is ready.
        if (ag.ncorners == 0) return 0;
        if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return 1e30f;
        float length = 0;
        Vec3 from = toVec(ag.npos);
        // From the origin through corners (3,0,0) and (3,0,4) this adds 3 and 4, giving 7.
        for (int i = 0; i < ag.ncorners; ++i) {
            const Vec3 to = toVec(ag.cornerVerts + 3 * i);
            length += distance(from, to);
            from = to;
        }
        return length;
    }

    // Measures the whole corridor rather than the few corners lengthToEnd sees, at the cost of a
    // query. When no straight path comes out of it, the direct distance to the target stands in.
    float pathLength(const NavAgent& a) const {
        const dtCrowdAgent* ag = crowd->getAgent(a.slot_);
        const dtPathCorridor& corridor = ag->corridor;
        constexpr int kMaxCorners = 256;
        float points[kMaxCorners * 3];
        int count = 0;
        if (dtStatusFailed(query->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(), points,
                                                   nullptr, nullptr, &count, kMaxCorners)) ||
            count == 0)
            return distance(toVec(ag->npos), a.target_);
        float length = 0;
        Vec3 from = toVec(ag->npos);
        for (int i = 0; i < count; ++i) {
            const Vec3 to = toVec(points + 3 * i);
            length += distance(from, to);
            from = to;
        }
        return length;
    }
};

Navigation::Navigation() : impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to destroy it.
Navigation::~Navigation() = default;

NavBuildSettings& Navigation::settings() { return impl_->settings; }

bool Navigation::hasNavMesh() const { return impl_->mesh != nullptr; }

void Navigation::setCacheFile(std::string file) { impl_->cacheFile = std::move(file); }

// Leaves the cache file out, both for reading and for writing; only sceneLoaded asks for it.
bool Navigation::rebuild() { return rebuild(false); }

bool Navigation::rebuild(bool useCache) {
    Impl& m = *impl_;
    // Cleared before the work, so a build that fails is not tried again each frame but waits for
    // the next source change or an explicit call.
    m.dirty = false;
    std::vector<NavBox> boxes;
    for (NavMeshSource* s : m.sources) {
        const Transform& t = s->transform();
        const Vec3 ls = t.lossyScale();
        const Quat r = t.rotation();
        const Vec3 size = scale(s->size, ls);
        // The centre is scaled, turned and then moved with the object. Absolute values keep a
        // mirrored object's extents positive: a size of 2 under a scale of -3 gives a half extent
        // of 3.
        boxes.push_back({t.position() + r * scale(s->center, ls), r,
                         Vec3{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)} * 0.5f, s->walkable});
    }
    m.crowd.reset();
    m.query.reset();
    for (NavAgent* a : m.agents) a->slot_ = -1;
    std::string error;
    NavMeshData data;
    m.mesh.reset();
    // Whichever of the two steps fails leaves its reason in error for the line below.
    if (m.meshData(boxes, useCache, data, error)) m.mesh = loadNavMesh(data, error);
    if (!m.mesh) {
        log().error("Navigation: no navigation mesh for {}: {}", scene().file().empty() ? "the scene" : scene().file(), error);
        return false;
    }
    // Has to change before fillCrowd, whose joins plan destinations again and must not reuse
    // points snapped to the old mesh.
    ++m.meshNumber;
    m.query.reset(dtAllocNavMeshQuery());
    if (!m.query || dtStatusFailed(m.query->init(m.mesh.get(), kQueryNodes))) {
        log().error("Navigation: cannot query the navigation mesh");
        m.query.reset();
        m.mesh.reset();
        return false;
    }
    m.makeCrowd();
    m.fillCrowd();
    return true;
}

void Navigation::ensureReady() {
    if (impl_->dirty) rebuild();
    // Also picks up agents that were added while the mesh was out of date.
    impl_->fillCrowd();
}

bool Navigation::nearestPoint(Vec3 p, Vec3& onMesh) const {
    const Impl& m = *impl_;
    if (!m.query) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour can report success and still find no polygon, leaving the reference at 0, so both are
    // tested.
    if (dtStatusFailed(m.query->findNearestPoly(&p.x, kSearchExtents, &m.filter, &ref, nearest)) || !ref) return false;
    onMesh = toVec(nearest);
    return true;
}

std::vector<Vec3> Navigation::findPath(Vec3 from, Vec3 to) const {
    const Impl& m = *impl_;
    std::vector<Vec3> out;
    if (!m.query) return out;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(m.query->findNearestPoly(&from.x, kSearchExtents, &m.filter, &startRef, start)) || !startRef) return out;
    if (dtStatusFailed(m.query->findNearestPoly(&to.x, kSearchExtents, &m.filter, &endRef, end)) || !endRef) return out;
    constexpr int kMaxPolys = 512, kMaxCorners = 256;
    std::vector<dtPolyRef> polys(kMaxPolys);
    int npolys = 0;
    const dtStatus status = m.query->findPath(startRef, endRef, start, end, &m.filter, polys.data(), &npolys, kMaxPolys);
    // A partial path leads only towards the end, not to it, and is treated as no path.
    if (dtStatusFailed(status) || npolys == 0 || dtStatusDetail(status, DT_PARTIAL_RESULT)) return out;
    std::vector<float> corners(kMaxCorners * 3);
    int count = 0;
    // The polygons form a corridor; this pulls it tight into the corner points that are returned.
    if (dtStatusFailed(m.query->findStraightPath(start, end, polys.data(), npolys, corners.data(), nullptr, nullptr, &count, kMaxCorners)))
        return out;
    for (int i = 0; i < count; ++i) out.push_back(toVec(&corners[3 * i]));
    return out;
}

void Navigation::add(NavMeshSource& source) {
    impl_->sources.push_back(&source);
    // Only marks the mesh as old, so many sources switched on together cost one build.
    impl_->dirty = true;
}

void Navigation::remove(NavMeshSource& source) {
    auto& s = impl_->sources;
    s.erase(std::remove(s.begin(), s.end(), &source), s.end());
    impl_->dirty = true;
}

void Navigation::add(NavAgent& agent) {
    Impl& m = *impl_;
    agent.registered_ = true;
    // Keeps the list sorted by id, so agents join and are updated in an order that does not depend
    // on when they were switched on.
    auto it = std::lower_bound(m.agents.begin(), m.agents.end(), &agent, [](NavAgent* a, NavAgent* b) { return a->id() < b->id(); });
    m.agents.insert(it, &agent);
    // A crowd on an up-to-date mesh takes the agent at once; otherwise the next update does.
    if (!m.dirty) m.join(agent);
}

void Navigation::remove(NavAgent& agent) {
    Impl& m = *impl_;
    // The crowd's place is given back before the slot number is forgotten.
    if (agent.slot_ >= 0 && m.crowd) m.crowd->removeAgent(agent.slot_);
    agent.slot_ = -1;
    agent.registered_ = false;
    m.agents.erase(std::remove(m.agents.begin(), m.agents.end(), &agent), m.agents.end());
}

bool Navigation::request(NavAgent& agent) {
    ensureReady();
    return impl_->plan(agent);
}

// Stops the agent in the crowd but leaves hasDestination_ and the snapped target alone. With
// dropPath the crowd forgets its move target; otherwise the target gives way to a request for zero
// velocity, and plan can send it again.
void Navigation::halt(NavAgent& agent, bool dropPath) {
    Impl& m = *impl_;
    agent.velocity_ = {};
    if (agent.slot_ < 0 || !m.crowd) return;
    if (dropPath) m.crowd->resetMoveTarget(agent.slot_);
    else {
        const float still[3] = {0, 0, 0};
        m.crowd->requestMoveVelocity(agent.slot_, still);
    }
    haltAgent(*m.crowd->getEditableAgent(agent.slot_));
}

bool Navigation::warp(NavAgent& agent, Vec3 position) {
    ensureReady();
    Impl& m = *impl_;
    Vec3 onMesh;
    // Only tests that the mesh is within reach. The object goes to the position asked for, and
    // teleport keeps the height difference as the agent's offset.
    if (!nearestPoint(position, onMesh)) return false;
    agent.transform().setPosition(position);
    if (agent.slot_ >= 0) m.teleport(agent, agent.transform().position());
    return true;
}

float Navigation::remainingDistance(const NavAgent& agent) const {
    const Impl& m = *impl_;
    if (!agent.hasDestination_ || agent.slot_ < 0 || !m.crowd) return 0;
    // Until the crowd has a path, the straight line to the snapped target is the estimate.
    if (!agent.pathReady_) return distance(agent.transform().position(), agent.target_);
    return m.pathLength(agent);
}

bool Navigation::onMesh(const NavAgent& agent) const {
    const Impl& m = *impl_;
    return agent.slot_ >= 0 && m.crowd && m.crowd->getAgent(agent.slot_)->state == DT_CROWDAGENT_STATE_WALKING;
}

void Navigation::updatePhase(float dt) {
    ensureReady();
    Impl& m = *impl_;
    if (!m.crowd) return;
    // A radius can be changed while its agent is in the crowd, so the widest is looked for on each
    // update and not only in join.
    float widest = m.maxRadius;
    for (NavAgent* a : m.agents) widest = std::max(widest, a->radius);
    if (widest > m.maxRadius) {
        // The crowd's neighbour grid is sized for its widest agent: make it again.
        m.maxRadius = widest;
        m.makeCrowd();
        m.fillCrowd();
        if (!m.crowd) return;
    }
    for (NavAgent* a : m.agents) {
        if (a->slot_ < 0) continue;
        // Changes to these four public fields are noticed by comparison, so code that sets them
        // need not call anything.
        if (a->speed != a->sentSpeed_ || a->acceleration != a->sentAcceleration_ || a->radius != a->sentRadius_ ||
            a->height != a->sentHeight_) {
            const dtCrowdAgentParams params = paramsOf(*a);
            m.crowd->updateAgentParameters(a->slot_, &params);
            a->sentSpeed_ = a->speed, a->sentAcceleration_ = a->acceleration, a->sentRadius_ = a->radius, a->sentHeight_ = a->height;
        }
        const Vec3 p = a->transform().position();
        // Must come before the crowd's step, or the copy back below would undo a move made by
        // other code.
        if (!(p == a->written_)) m.teleport(*a, p);
    }
    // With no time passed, new parameters and moved objects have still been handed over; only the
    // stepping is left out.
    if (dt <= 0) return;
    m.crowd->update(dt, nullptr);
    for (NavAgent* a : m.agents) {
        if (a->slot_ < 0) continue;
        const dtCrowdAgent* ag = m.crowd->getAgent(a->slot_);
        if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) {
            a->velocity_ = {};
            continue;
        }
        if (a->hasDestination_ && !a->pathReady_) {
            // In other target states the search is still under way, and the agent keeps waiting. A
            // failed search drops the destination.
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) a->pathReady_ = true;
            else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) a->hasDestination_ = false;
        }
        a->velocity_ = toVec(ag->vel);
        Transform& t = a->transform();
        const Vec3 next{ag->npos[0], ag->npos[1] + a->heightOffset_, ag->npos[2]};
        if (!(next == a->written_)) {
            t.setPosition(next);
            // Stores the position as the transform reports it, since the next update compares
            // against that; a rounding difference from next would look like a move by other code.
            a->written_ = t.position();
        }
        const float flat = std::sqrt(a->velocity_.x * a->velocity_.x + a->velocity_.z * a->velocity_.z);
        if (a->updateRotation && flat > kTurnMinSpeed) {
            // Heading 0 faces along +z and 90 along +x: a velocity of (1,0,0) gives 90 degrees.
            const float heading = std::atan2(a->velocity_.x, a->velocity_.z) * kRad2Deg;
            const float turn = deltaAngle(t.eulerAngles().y, heading);
            // The largest turn for this step in degrees: an angularSpeed of 120 over 0.05 seconds
            // allows 6, so a turn of 90 is spread over many updates.
            const float most = a->angularSpeed * dt;
            t.setRotation(Quat::axisAngle({0, 1, 0}, std::clamp(turn, -most, most)) * t.rotation());
        }
        // A ready path is required because lengthToEnd gives 0 when there are no corners, which
        // would pass for an arrival. The arrived_ flag makes this happen once, until plan or
        // teleport clears it.
        if (a->hasDestination_ && a->pathReady_ && !a->arrived_ && !a->stopped_ &&
            m.lengthToEnd(*ag) <= std::max(a->stoppingDistance, kArrival)) {
            a->arrived_ = true;
            halt(*a, false);
        }
    }
}

// The cache file's name, the meshes made and meshNumber stay. The number must keep counting, or a
// point snapped on an earlier scene's mesh could match a new one.
void Navigation::sceneCleared() {
    Impl& m = *impl_;
    // Agents are marked before the list is emptied, so none keeps a slot in a crowd that is about
    // to go.
    for (NavAgent* a : m.agents) a->slot_ = -1, a->registered_ = false;
    m.agents.clear();
    m.sources.clear();
    m.crowd.reset();
    m.query.reset();
    m.mesh.reset();
    m.capacity = 64;
    m.maxRadius = 1;
    m.dirty = false;
    m.settings = NavBuildSettings{};
}

void Navigation::sceneLoaded() {
    // Without any source the flag is still clear, so a scene with no navigation geometry builds
    // nothing and logs no error.
    if (impl_->dirty) rebuild(true);
    impl_->fillCrowd();
}

}  // namespace px
