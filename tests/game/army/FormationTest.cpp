// The formation on the real level: which places are open at a rank and level, the order in which the
// barracks fill them, and how a rank-up adds places behind those still free.
#include "game/army/ArmyLevel.h"

#include "game/army/PositionSlot.h"
#include "platform/content/Resources.h"
#include "support/Engine.h"

#include <nlohmann/json.hpp>

namespace {

using test::ArmyLevel;

std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
}

class Formation : public ArmyLevel {
protected:
    // Steps until the spear list holds `free` places or `limit` seconds pass.
    void produceUntilFree(size_t free, float limit = 30) {
        for (int i = 0; i < static_cast<int>(limit / kStep) && rank().positionSpearList.size() > free; ++i) steps(1);
        ASSERT_EQ(rank().positionSpearList.size(), free);
    }
};

TEST_F(Formation, EachLevelStartsWithThePlacesOfTheRankAndItsHolders) {
    struct Case {
        int level;
        size_t sword;     // sword places listed
        size_t chariot;   // places of the first and the second chariot holder listed
        size_t chariot2;
    };
    for (const Case& c : {Case{1, 0, 0, 0}, Case{3, 5, 0, 0}, Case{12, 5, 0, 0}, Case{13, 5, 5, 0}, Case{16, 5, 5, 5}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TearDown();
        SetUp();
        begin(c.level);
        EXPECT_EQ(indexes(rank().positionSpearList), range(0, 5));
        EXPECT_EQ(rank().positionSwordList.size(), c.sword);
        EXPECT_EQ(rank().positionChariotList.size(), c.chariot);
        EXPECT_EQ(rank().positionChariot2List.size(), c.chariot2);
        const auto places = spearPlaces();
        for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i]->activeSelf(), i < 5) << "spear place " << i;
        EXPECT_EQ(progress().SpearPosSlot, 5);
        EXPECT_EQ(progress().SwordPosSlot, 5);
        EXPECT_EQ(progress().ChariotPosSLot, 1);
        EXPECT_FLOAT_EQ(hero().SpartanMaxHealth, 10) << "the hero's strength for rank 1";
    }
}

TEST_F(Formation, ARankUpAddsItsPlacesBehindThoseStillFree) {
    progress().rankIndex = 2;
    progress().rankCost = 20;
    progress().rankTargetCost = 20;
    begin(1);
    EXPECT_EQ(indexes(rank().positionSpearList), range(0, 8));

    // He brings the price and waits by the rank area while the barracks fills three places; the
    // rank-up comes before the next soldier does.
    collect(kEnemyShield, 20, {3, 0, -22});
    const px::Vec3 area = object("Rank").transform().position();
    walkTo(area + px::Vec3{0, 0, -3});
    build("SpearBarracksSite1");
    produceUntilFree(5);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(spearPlaces()[static_cast<size_t>(i)]->getComponent<phalanx::PositionSlot>()->hasOccupied);
    walkTo(area);
    seconds(1.6f);
    ASSERT_EQ(enemyCarried(), 0);
    EXPECT_EQ(progress().rankIndex, 3);
    EXPECT_EQ(indexes(rank().positionSpearList), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(spearPlaces()[9]->activeSelf());
    EXPECT_FALSE(spearPlaces()[10]->activeSelf());
}

// A barracks standing in the scene before the rank area starts first: it finds no place and waits
// until the rank handler's start opens the places and starts it again.
TEST_F(Formation, ABarracksThatStartsBeforeTheRankHandlerWaitsAndIsStartedAgain) {
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(test::readFile(px::resources().file("scenes/level")));
    scene["objects"].insert(scene["objects"].begin(),
                            nlohmann::ordered_json::parse(R"({"template": "templates/SpearBarracks", "name": "SpearBarracks1",
                                "position": [-5.5, 0, -20], "scale": [1, 1, 1], "overrides": {"Bar": {"active": true}}})"));
    loadChanged(scene.dump());
    begin(2);
    auto& barracks = *object("SpearBarracks1").getComponent<phalanx::BarracksHandler>();
    EXPECT_EQ(rank().spearBarracks1.get(), &barracks.gameObject());
    EXPECT_TRUE(barracks.isProducing);
    seconds(barracks.productionSpeed + 0.1f);
    EXPECT_EQ(soldiers().size(), 1u);
    EXPECT_EQ(indexes(rank().positionSpearList), range(1, 5));
}

TEST_F(Formation, SpearAndSwordBarracksShareTheSpearPlacesWaitTogetherAndGoOnAfterARankUp) {
    begin(3);
    auto& spear = build("SpearBarracksSite1");
    auto& sword = build("SwordBarracksSite1");
    produceUntilFree(0);
    seconds(5);
    EXPECT_EQ(soldiers().size(), 5u);
    EXPECT_FALSE(spear.isProducing);
    EXPECT_FALSE(sword.isProducing);
    EXPECT_TRUE(rank().positionSwordList.size() == 5u) << "no barracks takes a sword place";
    int swords = 0;
    for (auto* s : soldiers()) swords += s->spartanType == phalanx::SpartanHandler::SpartanType::sword;
    EXPECT_GT(swords, 0);
    EXPECT_LT(swords, 5);

    payRank(10);
    EXPECT_EQ(progress().rankIndex, 2);
    EXPECT_TRUE(spear.isProducing);
    EXPECT_TRUE(sword.isProducing);
    seconds(10);
    EXPECT_EQ(soldiers().size(), 8u);
}

}  // namespace
