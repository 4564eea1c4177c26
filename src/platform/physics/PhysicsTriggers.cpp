// Trigger pairs after a step: which pairs overlap, and the enter, stay and exit events handed out to the
// behaviours of both objects (in the order Physics.h gives).
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace px {

using namespace detail;

void Physics::triggerEvents() {
    // The exits of colliders switched off since the last step come first.
    std::vector<Event>& events = stepEvents_;
    events.assign(pendingExits_.begin(), pendingExits_.end());
    pendingExits_.clear();
    std::vector<Pair>& now = stepPairs_;
    overlappingPairs(now);
    std::vector<Event>& enters = stepEnters_;
    std::vector<Event>& stays = stepStays_;
    enters.clear();
    stays.clear();
    auto before = [](const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < now.size()) {
        if (j == now.size() || (i < pairs_.size() && before(pairs_[i], now[j]))) {
            const Pair& p = pairs_[i++];
            if (p.entered) events.push_back({EventKind::Exit, p.a, p.b, p.first, p.second});
        } else if (i == pairs_.size() || before(now[j], pairs_[i])) {
            const Pair& p = now[j++];
            enters.push_back({EventKind::Enter, p.a, p.b, p.first, p.second});
        } else {
            Pair& p = now[j++];
            p.entered = pairs_[i++].entered;
            (p.entered ? stays : enters).push_back({p.entered ? EventKind::Stay : EventKind::Enter, p.a, p.b, p.first, p.second});
        }
    }
    // The last step's pairs are done with: their room takes the next step's.
    pairs_.swap(now);
    events.insert(events.end(), enters.begin(), enters.end());
    events.insert(events.end(), stays.begin(), stays.end());
    handOut(events);
}

void Physics::overlappingPairs(std::vector<Pair>& out) {
    out.clear();
    // Bullet's pairs are the volumes whose bounds met in the step; the exact test decides.
    // (only those where a trigger takes part, kept as Bullet adds and drops them).
    const auto& candidates = world_->triggerPairs.pairs;
    ++testStep_;
    for (const auto& [p0, p1] : candidates) {
        const PhysicsEntry* ea = entryOf(p0);
        const PhysicsEntry* eb = entryOf(p1);
        // Two volumes that stood still since the last step overlap as they did then (a pair missing from
        // the last step's list did not, or its bounds did not meet).
        const bool still = ea->stillAt(testStep_) && eb->stillAt(testStep_);
        for (size_t ia = 0; ia < ea->colliders.size(); ++ia) {
            Collider* ca = ea->colliders[ia];
            if (!ca) continue;
            Vec3 pa, pb;
            Quat qa, qb;
            ea->childPose(ia, pa, qa);
            for (size_t ib = 0; ib < eb->colliders.size(); ++ib) {
                Collider* cb = eb->colliders[ib];
                if (!cb) continue;
                Collider* first = ca->id() < cb->id() ? ca : cb;
                Collider* second = first == ca ? cb : ca;
                if (still) {
                    if (!overlappedLastStep(first->id(), second->id())) continue;
                } else {
                    eb->childPose(ib, pb, qb);
                    if (!overlaps(ea->geometry[ia], pa, qa, eb->geometry[ib], pb, qb)) continue;
                }
                out.push_back({first->id(), second->id(), Ref<Collider>(first), Ref<Collider>(second)});
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    out.erase(std::unique(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }),
              out.end());
}

bool Physics::overlappedLastStep(std::uint64_t a, std::uint64_t b) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::pair{a, b},
                               [](const Pair& p, const std::pair<std::uint64_t, std::uint64_t>& k) {
                                   return p.a != k.first ? p.a < k.first : p.b < k.second;
                               });
    return it != pairs_.end() && it->a == a && it->b == b;
}

Physics::Pair* Physics::findPair(std::uint64_t a, std::uint64_t b) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::pair{a, b},
                               [](const Pair& p, const std::pair<std::uint64_t, std::uint64_t>& k) {
                                   return p.a != k.first ? p.a < k.first : p.b < k.second;
                               });
    return it != pairs_.end() && it->a == a && it->b == b ? &*it : nullptr;
}

void Physics::endPairsOf(const Collider& c) {
    auto ended = std::stable_partition(pairs_.begin(), pairs_.end(),
                                       [&](const Pair& p) { return p.a != c.id() && p.b != c.id(); });
    for (auto it = ended; it != pairs_.end(); ++it)
        if (it->entered) pendingExits_.push_back({EventKind::Exit, it->a, it->b, it->first, it->second});
    pairs_.erase(ended, pairs_.end());
}

void Physics::handOut(std::vector<Event>& events) {
    const bool outer = !handingOut_;
    handingOut_ = true;
    for (const Event& e : events) deliver(e);
    if (outer) handingOut_ = false;
}

namespace {
void callSide(Collider& own, Collider& other, int kind) {
    GameObject& o = own.gameObject();
    if (o.destroyed() || !o.activeInHierarchy()) return;
    static const char* const names[] = {"onTriggerEnter", "onTriggerStay", "onTriggerExit"};
    static const Phase phases[] = {PhaseTriggerEnter, PhaseTriggerStay, PhaseTriggerExit};
    // Components added by a callback hear from the next event on; a type that does not override the
    // callback has nothing to hear.
    const size_t n = o.components().size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = o.components()[i].get();
        if (!b->takesPart(phases[kind]) || !b->isActiveAndEnabled() || o.destroyed()) continue;
        guarded(b, names[kind], [&] {
            if (kind == 0) b->onTriggerEnter(other);
            else if (kind == 1) b->onTriggerStay(other);
            else b->onTriggerExit(other);
        });
    }
}
}  // namespace

void Physics::deliver(const Event& e) {
    Collider* a = e.first.get();
    Collider* b = e.second.get();
    if (!a || !b) return;
    if (e.kind != EventKind::Exit) {
        Pair* p = findPair(e.a, e.b);
        if (!p) return;  // ended by an earlier callback of this hand-out
        p->entered = true;
    }
    const int kind = static_cast<int>(e.kind);
    callSide(*a, *b, kind);
    if (e.first.get() && e.second.get()) callSide(*b, *a, kind);
}

}  // namespace px
