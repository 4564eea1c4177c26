// The hero paying his own shields into a build site on the real level: one payment per stop, only
// while the finger is lifted, top shield first, 0.05 s apart, never more than the price.
#include "game/economy/StructureHandler.h"
#include "platform/tween/Tweens.h"
#include "support/LevelField.h"

#include <string>

namespace {

using test::LevelField;

// The first spear barracks site of level 1, and a heap of shields on the way to it.
constexpr px::Vec3 kSite{-5.5f, 0, -20};
constexpr px::Vec3 kHeap{-3, 0, -23};
constexpr const char* kSiteName = "SpearBarracksSite1";
constexpr const char* kOwnCounter = "Canvas/GameUI/PlayerShieldCounter/Count";

class HeroPayment : public LevelField {
protected:
    phalanx::StructureHandler& site() const { return *object(kSiteName).getComponent<phalanx::StructureHandler>(); }
    // The site's price as the level shows it before any payment.
    int price() const { return site().cost; }
};

TEST_F(HeroPayment, SteeringInsideASitePaysNothingAndLiftingTheFingerPaysAtOnce) {
    begin();
    const int full = price();
    ASSERT_GT(full, 3);
    collect(kOwnShield, 3, kHeap);
    ASSERT_EQ(ownCarried(), 3);

    // Through the middle of the site and out of it with the finger down all the way.
    runTo(kSite);
    runTo(kSite + px::Vec3{-2.5f, 0, 0});
    steps(5);
    EXPECT_EQ(site().cost, full);
    EXPECT_EQ(ownCarried(), 3);
    EXPECT_FALSE(hero().canFill);

    // Back to the middle, and the finger comes up there: the first shield leaves in the next step.
    walkTo(kSite);
    EXPECT_TRUE(hero().canFill);
    EXPECT_EQ(ownCarried(), 0) << "the whole payment leaves his back at once";
    EXPECT_EQ(hero().helmetCount, 0);
    seconds(0.2f);
    EXPECT_EQ(site().cost, full - 3);
    EXPECT_EQ(text(std::string(kSiteName) + "/PriceLabel/Price"), std::to_string(full - 3));
    EXPECT_EQ(text(kOwnCounter), "0");
}

TEST_F(HeroPayment, OneStopPaysOnceAndANewPaymentNeedsANewStop) {
    begin();
    const int full = price();
    ASSERT_GT(full, 5);
    collect(kOwnShield, 3, kHeap);
    walkTo(kSite);
    seconds(0.3f);
    ASSERT_EQ(site().cost, full - 3);

    // Shields picked up on the site itself stay on his back while he stands there.
    layShields(kOwnShield, 2, position());
    seconds(1);
    EXPECT_EQ(ownCarried(), 2);
    EXPECT_EQ(site().cost, full - 3);

    // A step off and a new stop pays them.
    walkTo(kSite + px::Vec3{0, 0, 0.8f});
    seconds(0.3f);
    EXPECT_EQ(ownCarried(), 0);
    EXPECT_EQ(site().cost, full - 5);
}

TEST_F(HeroPayment, AStopPaysAtMostThePriceTopShieldFirstOneEveryFiftiethOfASecond) {
    begin();
    const int full = price();
    collect(kOwnShield, full + 2, kHeap);
    ASSERT_EQ(ownCarried(), full + 2);
    const std::vector<px::Ref<px::GameObject>> carried = hero().playerShieldList;

    const px::Ref<phalanx::StructureHandler> paid = object(kSiteName).getComponent<phalanx::StructureHandler>();
    walkTo(kSite);
    // The two at the bottom of the stack stay on his back; the price's worth above them goes.
    ASSERT_EQ(ownCarried(), 2);
    EXPECT_EQ(hero().playerShieldList[0].get(), carried[0].get());
    EXPECT_EQ(hero().playerShieldList[1].get(), carried[1].get());
    EXPECT_EQ(hero().helmetCount, 2);
    EXPECT_EQ(hero().shieldList.size(), 2u);

    // They land one by one, the top one first, each 0.05 s after the last.
    std::vector<int> costs;
    for (int i = 0; i < 30; ++i) {
        steps(1);
        costs.push_back(paid ? paid->cost : 0);  // the site goes once it is built
    }
    // Step k ends 0.02 k s after the payment: the first shield lands in step 3 (0.05 s), the n-th in
    // the step that ends first at or after 0.05 n s, one at a time in between.
    const auto landing = [](int n) { return static_cast<size_t>((5 * n + 1) / 2 - 1); };
    EXPECT_EQ(costs[1], full);
    EXPECT_EQ(costs[2], full - 1);
    for (size_t i = 1; i < costs.size(); ++i) EXPECT_LE(costs[i - 1] - costs[i], 1) << "step " << i + 1;
    EXPECT_EQ(costs[landing(full) - 1], 1);
    EXPECT_EQ(costs[landing(full)], 0);

    EXPECT_EQ(ownCarried(), 2);
    EXPECT_TRUE(px::scene().find("SpearBarracks1"));
    EXPECT_EQ(text(kOwnCounter), "2");
}

}  // namespace
