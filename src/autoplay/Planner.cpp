#include "autoplay/Planner.h"

#include <charconv>
#include <limits>

namespace autoplay {

namespace {

// The build sites in the order he pays them: barracks first, then the forge that arms the soldiers
// they make, then the exchange. The exchange is last because it takes own shields from a hero who
// only walks through it.
constexpr std::initializer_list<const char*> kSites = {"Barracks", "WeaponStructure", "ShieldExchangeStructure"};
constexpr const char* kNextLevelLabel = "NEXT LEVEL";
constexpr const char* kAttackLabel = "ATTACK!";
// A weapon forge takes enemy shields while it holds fewer than this ("12 /20" on its label).
constexpr int kForgeRoom = 20;

Goal goal(Goal::Kind kind, px::Vec3 point, float reach, const char* why) {
    Goal g;
    g.kind = kind;
    g.point = point;
    g.reach = reach;
    g.why = why;
    return g;
}

Goal standIn(const Zone& zone, const char* why) { return goal(Goal::Kind::StandIn, zone.centre, 0.3f, why); }

float flatDistance(px::Vec3 a, px::Vec3 b) { return px::Vec2{a.x - b.x, a.z - b.z}.length(); }

const px::Vec3* nearest(const std::vector<px::Vec3>& points, px::Vec3 from) {
    const px::Vec3* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const px::Vec3& p : points)
        if (float d = flatDistance(p, from); d < bestDistance) {
            best = &p;
            bestDistance = d;
        }
    return best;
}

// The cheapest zone of the kinds given that asks a price, earlier kinds first; the nearer of two at
// one price.
const Zone* cheapest(const View& view, std::initializer_list<const char*> tags) {
    for (const char* tag : tags) {
        const Zone* best = nullptr;
        for (const Zone* z : view.zonesTagged(tag)) {
            if (z->price.value_or(0) <= 0) continue;
            if (!best || *z->price < *best->price ||
                (*z->price == *best->price && flatDistance(z->centre, view.hero) < flatDistance(best->centre, view.hero)))
                best = z;
        }
        if (best) return best;
    }
    return nullptr;
}

// How full a weapon forge is, from its label ("12 /20"); none when the label says nothing.
std::optional<int> forgeLoad(const Zone& forge) {
    int held = 0;
    const char* begin = forge.label.data();
    auto [end, error] = std::from_chars(begin, begin + forge.label.size(), held);
    if (error != std::errc() || end == begin) return std::nullopt;
    return held;
}

// Own shields are taken to the exchange a handful at a time, or all once none is left to gather.
constexpr int kExchangeBatch = 5;

// Worth the walk: enough shields for the whole price, or none left to gather first.
bool worthPaying(int carried, const Zone& zone, bool moreToGather) { return carried > 0 && (carried >= zone.price.value_or(0) || !moreToGather); }

}  // namespace

void Planner::forget() {
    allies_ = -1;
    armyStill_ = 0;
    healing_ = false;
}

Goal Planner::next(const View& view) {
    if (!view.playing) return {};
    const int allies = static_cast<int>(view.allies.size());
    if (allies != allies_ || view.armyAttacking) armyStill_ = 0;
    else ++armyStill_;
    allies_ = allies;
    if (view.heroDown || view.heroHealth >= 1) healing_ = false;
    else if (view.heroHealth < kHealBelow) healing_ = true;

    using Decision = std::optional<Goal> (Planner::*)(const View&) const;
    for (Decision decide : {&Planner::nextLevel, &Planner::capture, &Planner::heal, &Planner::fireSiege, &Planner::takePile,
                            &Planner::build, &Planner::forge, &Planner::payRank, &Planner::exchangeForRank, &Planner::upgrade,
                            &Planner::spend, &Planner::collect, &Planner::attack})
        if (auto g = (this->*decide)(view)) return *g;
    return {};
}

std::vector<px::Vec3> Planner::reachable(const std::vector<px::Vec3>& loose, const View& view) const {
    std::vector<px::Vec3> out;
    for (const px::Vec3& shield : loose) {
        bool guarded = false;
        for (const px::Vec3& enemy : view.enemies) guarded = guarded || flatDistance(shield, enemy) < kEnemyKeepAway;
        if (!guarded) out.push_back(shield);
    }
    return out;
}

std::optional<Goal> Planner::nextLevel(const View& view) const {
    if (!view.button(kNextLevelLabel)) return std::nullopt;
    Goal g;
    g.kind = Goal::Kind::Tap;
    g.label = kNextLevelLabel;
    g.why = "nextLevel";
    return g;
}

std::optional<Goal> Planner::capture(const View& view) const {
    auto areas = view.zonesTagged("CaptureArea");
    if (areas.empty()) return std::nullopt;
    // Its middle: the hero is taken in at its edge on the way.
    return goal(Goal::Kind::WalkTo, areas.front()->centre, 0.3f, "capture");
}

std::optional<Goal> Planner::heal(const View& view) const {
    auto wells = view.zonesTagged("Well");
    if (!healing_ || wells.empty()) return std::nullopt;
    return standIn(*wells.front(), "heal");
}

std::optional<Goal> Planner::fireSiege(const View& view) const {
    for (const char* tag : {"CatapultTrigger", "ArrowRainTrigger"})
        for (const Zone* zone : view.zonesTagged(tag))
            if (zone->ready) return goal(Goal::Kind::WalkTo, zone->centre, 0.3f, "fireSiege");
    return std::nullopt;
}

std::optional<Goal> Planner::takePile(const View& view) const {
    if (!view.pile) return std::nullopt;
    return goal(Goal::Kind::WalkTo, *view.pile, 0.3f, "takePile");
}

std::optional<Goal> Planner::build(const View& view) const {
    // A site he can pay in full now.
    for (const char* tag : kSites)
        if (const Zone* site = cheapest(view, {tag}); site && view.ownShields >= *site->price) return standIn(*site, "build");
    // A part payment is lost when the level ends; the exchange (rank) and the upgrade pads keep theirs.
    if (saving(view) || !view.zonesTagged("Exchange").empty() || cheapest(view, {"BarracksUpgrade"})) return std::nullopt;
    const Zone* site = cheapest(view, kSites);
    if (!site || !worthPaying(view.ownShields, *site, !reachable(view.looseOwnShields, view).empty())) return std::nullopt;
    return standIn(*site, "build");
}

bool Planner::saving(const View& view) const {
    const int within = view.ownShields + static_cast<int>(reachable(view.looseOwnShields, view).size());
    for (const char* tag : kSites)
        if (const Zone* site = cheapest(view, {tag}); site && *site->price <= within) return true;
    return false;
}

std::optional<Goal> Planner::payRank(const View& view) const {
    const Zone* rank = cheapest(view, {"RankArea"});
    if (!rank || !worthPaying(view.enemyShields, *rank, !reachable(view.looseEnemyShields, view).empty())) return std::nullopt;
    return standIn(*rank, "payRank");
}

std::optional<Goal> Planner::upgrade(const View& view) const {
    // Sites come first: an upgrade waits while a site is within reach.
    if (saving(view)) return std::nullopt;
    const Zone* pad = cheapest(view, {"BarracksUpgrade"});
    if (!pad || !worthPaying(view.ownShields, *pad, !reachable(view.looseOwnShields, view).empty())) return std::nullopt;
    return standIn(*pad, "upgrade");
}

std::optional<Goal> Planner::forge(const View& view) const {
    // Enemy shields raise the rank, unless soldiers are still to come to the formation and the forges
    // hold fewer weapons (waiting shields and crates) than there are free places: a soldier who
    // passes a forge with a crate fights with the better weapon. At the highest rank every enemy
    // shield goes to the forges.
    // A rank within reach of what he carries and what lies about comes first: it opens places now.
    if (view.enemyShields <= 0) return std::nullopt;
    const Zone* rank = cheapest(view, {"RankArea"});
    int weapons = view.crates;
    for (const Zone* forge : view.zonesTagged("Generator")) weapons += forgeLoad(*forge).value_or(0);
    const int within = view.enemyShields + static_cast<int>(reachable(view.looseEnemyShields, view).size());
    if (rank && (view.armyAttacking || weapons >= view.freePlaces() || within >= *rank->price)) return std::nullopt;
    for (const Zone* forge : view.zonesTagged("Generator"))
        if (forgeLoad(*forge).value_or(kForgeRoom) < kForgeRoom) return standIn(*forge, "forge");
    return std::nullopt;
}

std::optional<Goal> Planner::toExchange(const View& view, const char* why) const {
    auto exchanges = view.zonesTagged("Exchange");
    if (exchanges.empty() || (view.ownShields < kExchangeBatch && !reachable(view.looseOwnShields, view).empty())) return std::nullopt;
    return standIn(*exchanges.front(), why);
}

std::optional<Goal> Planner::exchangeForRank(const View& view) const {
    // Every enemy shield brings the next rank nearer, which opens more places for the army, and the
    // rank is kept from level to level, as a site is not.
    if (view.ownShields <= 0 || !cheapest(view, {"RankArea"}) || saving(view)) return std::nullopt;
    return toExchange(view, "exchangeForRank");
}

std::optional<Goal> Planner::spend(const View& view) const {
    // Own shields with nothing within reach to buy become enemy shields for the forges.
    if (view.ownShields <= 0 || saving(view) || cheapest(view, {"BarracksUpgrade"})) return std::nullopt;
    return toExchange(view, "spend");
}

std::optional<Goal> Planner::collect(const View& view) const {
    std::vector<px::Vec3> loose = reachable(view.looseOwnShields, view);
    const std::vector<px::Vec3> enemy = reachable(view.looseEnemyShields, view);
    loose.insert(loose.end(), enemy.begin(), enemy.end());
    if (const px::Vec3* shield = nearest(loose, view.hero)) return goal(Goal::Kind::WalkTo, *shield, 0.2f, "collect");
    return std::nullopt;
}

std::optional<Goal> Planner::attack(const View& view) const {
    if (view.allies.empty() || view.armyAttacking || (!view.formationFull() && armyStill_ < kArmyStillFrames)) return std::nullopt;
    if (view.button(kAttackLabel)) {
        Goal g;
        g.kind = Goal::Kind::Tap;
        g.label = kAttackLabel;
        g.why = "attack";
        return g;
    }
    auto areas = view.zonesTagged("AttackArea");
    if (areas.empty()) return std::nullopt;
    return standIn(*areas.front(), "attack");
}

}  // namespace autoplay
