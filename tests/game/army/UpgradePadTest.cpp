// The upgrade pads of spear and sword barracks on the real level: shields paid raise the barracks'
// rank and with it the health and badge of its next soldiers, the price grows, the pad goes at rank 8,
// and each of the four named barracks keeps its own rank and price in the save.
#include "game/army/ArmyLevel.h"

#include "game/army/BarracksUpgradeHandler.h"
#include "platform/ui/Widgets.h"

namespace {

using phalanx::BarracksUpgradeHandler;
using test::ArmyLevel;

// Helpers for finding a barracks' pad and for running the level until enough soldiers exist.
class UpgradePad : public ArmyLevel {
protected:
    // Looks at direct children only and returns the first pad found. It throws when there is none,
    // so a test stops there instead of going on with a null pad.
    static BarracksUpgradeHandler& padOf(phalanx::BarracksHandler& barracks) {
        for (px::GameObject* child : barracks.gameObject().children())
            if (auto pad = child->getComponent<BarracksUpgradeHandler>()) return *pad;
        throw std::runtime_error("no pad on " + barracks.gameObject().name);
    }
    // Runs one step at a time, at most 500, and none if the count is already met. It returns the
    // number reached rather than failing itself, so the caller must compare it.
    size_t produceUntil(size_t count) {
        for (int i = 0; i < 500 && soldiers().size() < count; ++i) steps(1);
        return soldiers().size();
    }
};

TEST_F(UpgradePad, TenShieldsOnAFreshPadRaiseTheBarracksAndItsNextSoldiers) {
    begin(2);
    auto& barracks = build("SpearBarracksSite1");
    steps(1);
    BarracksUpgradeHandler& pad = padOf(barracks);
    EXPECT_EQ(pad.cost, 10);
    EXPECT_EQ(pad.costText->text, "10");
    ASSERT_EQ(produceUntil(1), 1u);

    // A part payment only lowers the label, 10 - 4 = 6; the rank rises once the other 6 are paid.
    payPad(barracks, 4);
    EXPECT_EQ(pad.costText->text, "6");
    payPad(barracks, 6);
    EXPECT_EQ(barracks.barracksRank, 1);
    EXPECT_EQ(progress().spearBarracks1Rank, 1);
    EXPECT_EQ(progress().Spear1rankTargetCost, 20);
    EXPECT_EQ(pad.cost, 20);
    EXPECT_EQ(pad.costText->text, "20");
    EXPECT_TRUE(pad.gameObject().activeSelf());

    // Counted after the payment, since the barracks may produce while the hero pays. With `before`
    // soldiers listed, index `before` is the first one made at the new rank.
    const size_t before = soldiers().size();
    ASSERT_EQ(produceUntil(before + 1), before + 1);
    EXPECT_EQ(soldiers()[0]->SpartanHealth, 6) << "a soldier already made keeps its health";
    EXPECT_EQ(soldiers()[before]->SpartanHealth, 8);
    EXPECT_EQ(soldiers()[before]->rankIcon->sprite, "Rank1");
}

TEST_F(UpgradePad, PricesGrowWithTheRankAndThePadGoesAtRankEight) {
    // Set before the level begins, so that two payments, 120 and then 140, are enough to go from
    // rank 6 to 8.
    progress().spearBarracks1Rank = 6;
    progress().Spear1rankTargetCost = 120;
    begin(2);
    auto& barracks = build("SpearBarracksSite1");
    steps(1);
    BarracksUpgradeHandler& pad = padOf(barracks);
    EXPECT_EQ(pad.costText->text, "120");
    payPad(barracks, 120);
    EXPECT_EQ(barracks.barracksRank, 7);
    EXPECT_EQ(pad.cost, 140);
    EXPECT_TRUE(pad.gameObject().activeSelf());
    payPad(barracks, 140);
    EXPECT_EQ(barracks.barracksRank, 8);
    EXPECT_EQ(progress().spearBarracks1Rank, 8);
    // The stored price still grows by 20 on the last rank-up, although the pad is gone.
    EXPECT_EQ(progress().Spear1rankTargetCost, 160);
    EXPECT_FALSE(pad.gameObject().activeSelf());
}

TEST_F(UpgradePad, APadShowsWhatIsLeftOfItsPriceFromTheSaveAndNoneAtTheFinalRank) {
    struct Case {
        int rank;
        int price;
        bool shown;
    };
    // 27 is no full price like the 20, 120 or 140 seen above, so the label must come from the save
    // and not from the rank.
    for (const Case& c : {Case{2, 27, true}, Case{7, 140, true}, Case{8, 160, false}}) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        // The test framework has already run SetUp once, so each case first closes that level and
        // then opens a fresh one.
        TearDown();
        SetUp();
        progress().spearBarracks1Rank = c.rank;
        progress().Spear1rankTargetCost = c.price;
        begin(2);
        BarracksUpgradeHandler& pad = padOf(build("SpearBarracksSite1"));
        steps(1);
        EXPECT_EQ(pad.costText->text, std::to_string(c.price));
        EXPECT_EQ(pad.gameObject().activeSelf(), c.shown);
    }
}

TEST_F(UpgradePad, EachNamedBarracksKeepsItsOwnRankAndPrice) {
    using U = phalanx::UserData;
    // Member pointers tie each site to its own two save fields, so one loop can check them all.
    struct Case {
        const char* site;
        int U::*rank;
        int U::*price;
    };
    const Case cases[] = {{"SpearBarracksSite1", &U::spearBarracks1Rank, &U::Spear1rankTargetCost},
                          {"SpearBarracksSite2", &U::spearBarracks2Rank, &U::Spear2rankTargetCost},
                          {"SwordBarracksSite1", &U::swordBarracks1Rank, &U::Sword1rankTargetCost},
                          {"SwordBarracksSite2", &U::swordBarracks2Rank, &U::Sword2rankTargetCost}};
    // Each round pays at one barracks and then checks all four, so a payment written to another's
    // fields shows up.
    for (const Case& paid : cases) {
        SCOPED_TRACE(paid.site);
        TearDown();
        SetUp();
        begin(10);
        std::vector<BarracksUpgradeHandler*> pads;
        for (const Case& c : cases) pads.push_back(&padOf(build(c.site)));
        steps(1);
        // `pads` was filled in the order of `cases`, so one index serves both. The paid case is
        // recognised by address, which needs `paid` to stay a reference into the array.
        for (size_t i = 0; i < 4; ++i)
            if (&cases[i] == &paid) payPad(*pads[i]->barracksHandler, 10);
        for (const Case& c : cases) {
            const bool isPaid = &c == &paid;
            EXPECT_EQ(progress().*c.rank, isPaid ? 1 : 0) << c.site;
            EXPECT_EQ(progress().*c.price, isPaid ? 20 : 10) << c.site;
        }
    }
}

}  // namespace
