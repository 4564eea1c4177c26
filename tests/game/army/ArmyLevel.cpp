#include "game/army/ArmyLevel.h"

#include "game/economy/StructureHandler.h"
#include "platform/content/Resources.h"
#include "platform/services/Storage.h"
#include "platform/ui/Widgets.h"
#include "support/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace test {

void ArmyLevel::SetUp() { load(); }

void ArmyLevel::load(const std::string& sceneText) {
    resetEngine();
    static int run = 0;
    const std::string dir = tempDir("army-level-" + std::to_string(++run));
    px::storage().setDataDir(dir + "/data");
    log_ = std::make_unique<px::LogCapture>();
    std::string file = px::resources().file("scenes/level");
    if (!sceneText.empty()) {
        file = dir + "/level.json";
        writeFile(file, sceneText);
    }
    std::string error;
    ASSERT_TRUE(px::scene().load(file, &error)) << error;
    refind();
}

void ArmyLevel::refind() {
    hero_ = px::scene().find("Player")->getComponent<phalanx::CharacterHandler>().get();
    level_ = px::scene().find("GameManager")->getComponent<phalanx::GameManager>().get();
    rank_ = px::scene().find("Rank")->getComponent<phalanx::RankHandler>().get();
    ASSERT_TRUE(hero_ && level_ && rank_);
}

void ArmyLevel::TearDown() {
    if (log_) {
        // A level started after another activates the social layer, which the game logs at error level.
        for (const px::LogLine& line : log_->lines())
            if (line.level == px::LogLevel::Error && line.text != "Facebook Activate App") ADD_FAILURE() << "error in the log: " << line.text;
    }
    log_.reset();
    px::storage().setDataDir("");
    resetEngine();
}

phalanx::UserData& ArmyLevel::progress() const { return *px::scene().findObjectOfType<phalanx::UserData>(true); }

void ArmyLevel::begin(int level) {
    progress().level = level;
    progress().appMetricaLevel = level;
    steps(1);
}

void ArmyLevel::steps(int n) { step(n, kStep); }

void ArmyLevel::seconds(float s) { steps(static_cast<int>(std::lround(s / kStep))); }

phalanx::BarracksHandler& ArmyLevel::build(const std::string& siteName) {
    px::GameObject& site = object(siteName);
    const auto& structure = *site.getComponent<phalanx::StructureHandler>();
    const int kind = static_cast<int>(structure.StructureType);
    const char* names[] = {"SpearBarracks", "SwordBarracks", "ChariotBarracks"};
    const int index[] = {structure.spearBarracksIndex, structure.swordBarracksIndex, structure.chariotBarracksIndex};
    const px::Vec3 at = site.transform().position();
    px::GameObject& barracks = px::instantiate(structure.barracksPrefab.at(static_cast<size_t>(kind)), {at.x, 0, at.z}, px::Quat::identity());
    barracks.name = names[kind] + std::to_string(index[kind]);
    barracks.transform().setLocalScale({1, 1, 1});
    barracks.child(0).setActive(true);
    px::destroy(site);
    return *barracks.getComponent<phalanx::BarracksHandler>();
}

std::vector<phalanx::SpartanHandler*> ArmyLevel::soldiers() const {
    std::vector<phalanx::SpartanHandler*> out;
    for (const auto& unit : level_->playerArmyList)
        if (unit && unit->name != "Player")
            if (auto s = unit->getComponent<phalanx::SpartanHandler>()) out.push_back(s.get());
    return out;
}

std::vector<px::GameObject*> ArmyLevel::spearPlaces() { return object("PositionSpearHandler").children(); }

std::vector<int> ArmyLevel::indexes(const std::vector<px::Ref<px::GameObject>>& list) {
    const auto places = spearPlaces();
    std::vector<int> out;
    for (const auto& p : list) out.push_back(static_cast<int>(std::find(places.begin(), places.end(), p.get()) - places.begin()));
    return out;
}

px::GameObject& ArmyLevel::object(const std::string& path) {
    px::GameObject* o = px::scene().findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

std::string ArmyLevel::text(const std::string& path) { return object(path).getComponent<px::Text>()->text; }

}  // namespace test
