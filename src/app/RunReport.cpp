#include "app/RunReport.h"

#include "game/economy/GeneratorHandler.h"
#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"
#include "game/level/UserData.h"
#include "platform/core/Scene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace app {

namespace {

std::uint64_t keyOf(const px::Object& object) {
    const px::Handle h = object.handle();
    return (std::uint64_t(h.generation) << 32) | h.index;
}

double hundredths(double seconds) { return std::round(seconds * 100) / 100; }

bool under(const px::GameObject& object, const px::GameObject& ancestor) {
    for (const px::GameObject* o = object.parent(); o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// The live objects of a list, by key, sorted, leaving out the hero. True when the hero is in it.
bool keysOf(const phalanx::GameManager::ObjectList& list, std::vector<std::uint64_t>& keys) {
    keys.clear();
    bool heroIn = false;
    for (const auto& entry : list) {
        const px::GameObject* o = entry.get();
        if (!o) continue;
        if (o->name == "Player") heroIn = true;
        else keys.push_back(keyOf(*o));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return heroIn;
}

bool has(const std::vector<std::uint64_t>& sorted, std::uint64_t key) { return std::binary_search(sorted.begin(), sorted.end(), key); }

// How many of `before` are not in `now` (both sorted).
int leftSince(const std::vector<std::uint64_t>& before, const std::vector<std::uint64_t>& now) {
    int left = 0;
    for (std::uint64_t k : before) left += has(now, k) ? 0 : 1;
    return left;
}

nlohmann::ordered_json countsJson(nlohmann::ordered_json j, const auto& c) {
    j["shields_collected"] = c.shieldsCollected;
    j["shields_paid"] = c.shieldsPaid;
    j["units_produced"] = c.unitsProduced;
    j["units_lost"] = c.unitsLost;
    j["hero_deaths"] = c.heroDeaths;
    j["enemy_kills"] = c.enemyKills;
    j["shields_exchanged"] = c.shieldsExchanged;
    j["shields_forged"] = c.shieldsForged;
    return j;
}

}  // namespace

void RunReport::Counts::add(const Counts& o) {
    shieldsCollected += o.shieldsCollected;
    shieldsPaid += o.shieldsPaid;
    unitsProduced += o.unitsProduced;
    unitsLost += o.unitsLost;
    heroDeaths += o.heroDeaths;
    enemyKills += o.enemyKills;
    shieldsExchanged += o.shieldsExchanged;
    shieldsForged += o.shieldsForged;
}

RunReport::RunReport(Goal goal, std::ostream& out) : goal_(goal), out_(out) {}

void RunReport::startLevel(std::uint64_t controller, int number, long long frame, double seconds) {
    if (started_) totals_.add(level_.counts);
    level_ = Level{};
    level_.controller = controller;
    level_.number = number;
    level_.startFrame = frame;
    level_.startSeconds = seconds;
    started_ = true;
}

void RunReport::observe(long long frame, double seconds) {
    frames_ = frame;
    const px::Scene& scene = px::scene();
    px::GameObject* controller = scene.find("GameManager");
    px::GameObject* heroObject = scene.find("Player");
    const auto level = controller ? controller->getComponent<phalanx::GameManager>() : px::Ref<phalanx::GameManager>();
    const auto hero = heroObject ? heroObject->getComponent<phalanx::CharacterHandler>() : px::Ref<phalanx::CharacterHandler>();
    if (!level || !hero) return;
    const phalanx::GameManager& gm = *level;
    const phalanx::CharacterHandler& h = *hero;

    // A level controller not seen before: a level has been loaded, and the counting starts again.
    if (!started_ || keyOf(*controller) != level_.controller) {
        const phalanx::UserData* progress = gm.userData.get();
        startLevel(keyOf(*controller), progress ? progress->appMetricaLevel : 0, frame, seconds);
    }
    Counts& c = level_.counts;
    // Its start has run once a frame of it has (the level start reports it, fills the lists).
    if (frame > level_.startFrame && level_.number > highestLevel_) highestLevel_ = level_.number;

    // The shields lying loose change only with the scene's objects (a shield made, taken up, retagged).
    if (level_.shieldsSeenAt != scene.structureStamp()) {
        level_.shieldsSeenAt = scene.structureStamp();
        for (std::string_view tag : {"ArmyShield", "EnemyShield"})
            for (const px::GameObject* shield : scene.tagged(tag))
                if (shield->activeInHierarchy() && !under(*shield, *heroObject)) level_.looseShields.insert(keyOf(*shield));
    }
    now_.clear();
    for (const auto& shield : h.shieldList)
        if (const px::GameObject* s = shield.get()) now_.push_back(keyOf(*s));
    std::sort(now_.begin(), now_.end());
    now_.erase(std::unique(now_.begin(), now_.end()), now_.end());
    for (std::uint64_t k : now_) {
        if (has(level_.carried, k) || !level_.counted.insert(k).second) continue;
        // A shield on his back that never lay on the field came out of the exchange.
        if (level_.looseShields.count(k)) ++c.shieldsCollected;
        else ++c.shieldsExchanged;
    }
    c.shieldsPaid += leftSince(level_.carried, now_);
    level_.carried.swap(now_);

    const bool heroInArmy = keysOf(gm.playerArmyList, now_);
    if (level_.seenArmy) {
        for (std::uint64_t k : now_) c.unitsProduced += has(level_.army, k) ? 0 : 1;
        c.unitsLost += leftSince(level_.army, now_);
        level_.army.swap(now_);
    } else if (heroInArmy) {
        // The level has started: the units it began with are not produced ones.
        level_.seenArmy = true;
        level_.army.swap(now_);
    }

    // Each forge counts every shield ever laid into it; the forges live as long as the level.
    int forged = 0;
    for (const px::GameObject* forge : scene.tagged("Generator"))
        if (forge->activeInHierarchy())
            if (auto g = forge->getComponent<phalanx::GeneratorHandler>()) forged += g->resourceCtr;
    c.shieldsForged = std::max(c.shieldsForged, forged);

    keysOf(gm.enemyList, now_);
    c.enemyKills += leftSince(level_.enemies, now_);
    level_.enemies.swap(now_);

    if (h.isDead && !level_.heroDown) ++c.heroDeaths;
    level_.heroDown = h.isDead;

    // The win: the cage is open and the HUD has given way to the win screen.
    const px::GameObject* hud = gm.gameUI.get();
    if (!level_.won && gm.isGameOver && hud && !hud->activeSelf()) {
        level_.won = true;
        ++wins_;
        printLevel(frame, seconds);
    }
}

void RunReport::printLevel(long long frame, double seconds) {
    nlohmann::ordered_json j;
    j["level"] = level_.number;
    j["seconds"] = hundredths(seconds - level_.startSeconds);
    j["frames"] = frame - level_.startFrame;
    out_ << countsJson(std::move(j), level_.counts).dump() << std::endl;
}

bool RunReport::reached() const {
    if (goal_.levels <= 0 && goal_.untilLevel <= 0) return false;
    return (goal_.levels <= 0 || wins_ >= goal_.levels) && (goal_.untilLevel <= 0 || highestLevel_ >= goal_.untilLevel);
}

bool RunReport::finish(std::ostream& err, double seconds) {
    if (started_) totals_.add(level_.counts);
    started_ = false;
    nlohmann::ordered_json s;
    s["levels_won"] = wins_;
    s["level_reached"] = highestLevel_;
    s["seconds"] = hundredths(seconds);
    s["frames"] = frames_;
    nlohmann::ordered_json line;
    line["summary"] = countsJson(std::move(s), totals_);
    out_ << line.dump() << std::endl;

    if ((goal_.levels <= 0 && goal_.untilLevel <= 0) || reached()) return true;
    if (goal_.untilLevel > 0 && highestLevel_ < goal_.untilLevel)
        err << "phalanx: level " << goal_.untilLevel << " was not reached within " << hundredths(seconds)
            << " game seconds; the run got to level " << highestLevel_ << "\n";
    if (goal_.levels > 0 && wins_ < goal_.levels)
        err << "phalanx: " << goal_.levels << " levels were to be won within " << hundredths(seconds) << " game seconds; the run won "
            << wins_ << "\n";
    return false;
}

}  // namespace app
