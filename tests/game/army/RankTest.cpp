// The hero's rank on the real level: enemy shields paid at the rank area fill the bar, a full bar
// raises the rank with its banner, price, health and places, rank 7 ends it, and a partly filled bar
// waits in the save for the next level.
#include "game/army/ArmyLevel.h"

#include "platform/gfx/MeshRenderer.h"
#include "platform/ui/Widgets.h"

namespace {

using test::ArmyLevel;

class Rank : public ArmyLevel {
protected:
    float bar() const { return rank().rankFill->fillAmount; }
    std::string price() const { return rank().rankCostText->text; }
    // The progress record as a save at the start of a rank leaves it.
    void startAtRank(int rank, int price) {
        progress().rankIndex = rank;
        progress().rankCost = static_cast<float>(price);
        progress().rankTargetCost = price;
    }
};

TEST_F(Rank, TenShieldsAtAFreshRankAreaRaiseTheHeroToRankTwo) {
    begin(1);
    EXPECT_EQ(price(), "10");
    EXPECT_EQ(rank().rankText->text, "Recruit");
    payRank(3);
    EXPECT_NEAR(bar(), 0.3f, 1e-5);
    EXPECT_EQ(price(), "7");

    payRank(7);
    EXPECT_EQ(progress().rankIndex, 2);
    EXPECT_EQ(rank().rankIndex, 2);
    EXPECT_FLOAT_EQ(progress().rankCost, 20);
    EXPECT_EQ(progress().rankTargetCost, 20);
    EXPECT_EQ(price(), "20");
    EXPECT_FLOAT_EQ(bar(), 0) << "the bar starts empty for the next rank";
    EXPECT_FLOAT_EQ(progress().rankFillProgress, 0);
    EXPECT_FLOAT_EQ(progress().currentRankCost, 0);
    EXPECT_EQ(rank().rankText->text, "Hoplite");
    EXPECT_EQ(rank().rankIcon->sprite, "Rank2");
    EXPECT_FLOAT_EQ(hero().SpartanMaxHealth, 12);
    EXPECT_FLOAT_EQ(hero().SpartanHealth, 12);
    EXPECT_EQ(rank().positionSpearList.size(), 8u);
    EXPECT_EQ(progress().SpearPosSlot, 8);

    // The banner shows the new rank for three and a half seconds.
    EXPECT_TRUE(rank().rankPanel->activeSelf());
    EXPECT_EQ(rank().rankTitle->text, "Hoplite");
    EXPECT_EQ(rank().rankIconPanel->sprite, "Rank2");
    seconds(1.2f);
    EXPECT_NEAR(rank().rankTitle->gameObject().getComponent<px::RectTransform>()->anchoredPosition.y, 142, 1e-3);
    EXPECT_NEAR(rank().rankTitle->color.a, 1, 1e-3);
    EXPECT_NEAR(rank().rankIconPanel->gameObject().transform().localScale().x, 1, 1e-3);
    seconds(2.4f);
    EXPECT_FALSE(rank().rankPanel->activeSelf());
    EXPECT_FLOAT_EQ(rank().rankIconPanel->color.a, 1) << "ready for the next banner";
}

TEST_F(Rank, AtLevelOneTheBannerHidesTheBarracksHintWhileItShows) {
    begin(1);
    level().hasShowRankUp = true;
    level().barracksRankUpTutorial->setActive(true);
    payRank(10);
    EXPECT_FALSE(level().barracksRankUpTutorial->activeSelf());
    seconds(3.6f);
    EXPECT_TRUE(level().barracksRankUpTutorial->activeSelf());
}

TEST_F(Rank, APartlyFilledBarWaitsInTheSaveForTheNextLevel) {
    startAtRank(2, 20);
    begin(1);
    payRank(7);
    EXPECT_NEAR(bar(), 0.35f, 1e-5);
    EXPECT_EQ(price(), "13");

    level().NextLevel();
    steps(1);
    refind();
    steps(1);
    // A level started after another activates the social layer, which the game logs at error level.
    EXPECT_EQ(log_->count(px::LogLevel::Error), log_->count(px::LogLevel::Error, "Facebook Activate App"));
    log_->clear();
    EXPECT_EQ(progress().level, 2);
    EXPECT_EQ(rank().rankIndex, 2);
    EXPECT_NEAR(bar(), 0.35f, 1e-5);
    EXPECT_EQ(price(), "13");
    payRank(13);
    EXPECT_EQ(progress().rankIndex, 3) << "the thirteen still owed finish the rank";
}

TEST_F(Rank, RankSevenIsTheHighestWhetherReachedOrStoredAndOpensTwentyPlaces) {
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored in the save" : "reached in the level");
        TearDown();
        SetUp();
        if (stored) startAtRank(7, 120);
        else startAtRank(6, 100);
        begin(2);
        if (!stored) payRank(100);
        EXPECT_EQ(progress().rankIndex, 7);
        EXPECT_TRUE(hero().isMaxRank);
        EXPECT_FALSE(rank().rankCostText->gameObject().activeSelf());
        EXPECT_FALSE(rank().shieldIcon->activeSelf());
        EXPECT_TRUE(rank().maxTxt->activeSelf());
        EXPECT_EQ(rank().rankText->text, "Strategos");
        EXPECT_FLOAT_EQ(hero().SpartanMaxHealth, 22);
        EXPECT_EQ(rank().positionSpearList.size(), 20u);
    }
}

}  // namespace
