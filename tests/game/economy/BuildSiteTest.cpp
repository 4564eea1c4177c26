// Build sites on the real level: the price label counting down as the hero's shields land, the
// structure growing in the site's place under its name, the sites a barracks opens by level, the
// tutorial it hands over, and a forge that starts producing once it has grown.
#include "game/economy/GeneratorHandler.h"
#include "game/economy/ShieldExchangeHandler.h"
#include "game/economy/StructureHandler.h"
#include "game/economy/WeaponGeneratorHandler.h"
#include "platform/tween/Tweens.h"
#include "support/LevelField.h"

#include <set>
#include <string>
#include <vector>

namespace {

using test::LevelField;

constexpr px::Vec3 kSpearSite{-5.5f, 0, -20};
constexpr px::Vec3 kSwordSite{-5.5f, 0, -15};
constexpr px::Vec3 kExchangeSite{11, 0, -20};
constexpr px::Vec3 kSwordForgeSite{11, 0, -10};
// A heap of shields between the hero's start and the sites.
constexpr px::Vec3 kHeap{-3, 0, -23};

// Notes every value a label takes, at the end of each frame's work (before destroyed objects go),
// so that a value shown in the frame its label is removed is seen too.
class LabelWatch : public px::Behaviour {
public:
    px::Ref<px::Text> label;
    std::vector<std::string> shown;
    void lateUpdate() override {
        if (label && (shown.empty() || shown.back() != label->text)) shown.push_back(label->text);
    }
};

class BuildSite : public LevelField {
protected:
    // Picks up `count` own shields and pays them at a site.
    void payAt(px::Vec3 site, int count) {
        collect(kOwnShield, count, position() + px::Vec3{1, 0, 0});
        walkTo(site);
        seconds(0.05f * static_cast<float>(count) + 0.1f);
    }
    static int countNamed(const std::string& name) {
        int n = 0;
        px::scene().forEachObject([&](px::GameObject& o) { n += o.name == name && !o.destroyed(); });
        return n;
    }
};

TEST_F(BuildSite, ThePriceCountsDownAsShieldsLandAndTheLastOneBuildsTheBarracksInTheSitesPlace) {
    object("SpearBarracksSite1").getComponent<phalanx::StructureHandler>()->cost = 3;
    begin();
    EXPECT_EQ(text("SpearBarracksSite1/PriceLabel/Price"), "3");
    collect(kOwnShield, 3, kHeap);
    const px::Ref<px::GameObject> label(object("SpearBarracksSite1/PriceLabel/Price"));
    auto& watch = px::scene().createObject("Watch").addComponent<LabelWatch>();
    watch.label = label->getComponent<px::Text>();
    walkTo(kSpearSite);

    px::GameObject* barracks = nullptr;
    for (int i = 0; i < 10 && !barracks; ++i) {
        steps(1);
        barracks = px::scene().find("SpearBarracks1");
    }
    EXPECT_EQ(watch.shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    ASSERT_TRUE(barracks) << "built on the third shield";
    EXPECT_FALSE(label) << "the site is gone";
    EXPECT_FALSE(px::scene().findPath("SpearBarracksSite1"));
    EXPECT_FALSE(hero().isOnSite);
    EXPECT_EQ(barracks->transform().position(), (px::Vec3{kSpearSite.x, 0, kSpearSite.z}));

    // It grows over 0.3 s, overshooting a little, and its production bar shows once it has grown.
    EXPECT_LT(barracks->transform().localScale().x, 0.5f);
    EXPECT_FALSE(barracks->child(0).activeSelf());
    float largest = 0;
    for (int i = 0; i < 15; ++i) {
        steps(1);
        largest = std::max(largest, barracks->transform().localScale().x);
    }
    EXPECT_GT(largest, 1.01f);
    EXPECT_FLOAT_EQ(barracks->transform().localScale().x, 1);
    EXPECT_TRUE(barracks->child(0).activeSelf());
    EXPECT_EQ(countNamed("SpearBarracks1"), 1);
}

TEST_F(BuildSite, ABuiltBarracksOpensTheExchangeAndForgeSitesOfItsLevel) {
    struct Case {
        int level;
        const char* site;
        px::Vec3 at;
        std::set<std::string> opened;
    };
    const Case cases[] = {
        {3, "SwordBarracksSite1", kSwordSite, {}},
        {5, "SpearBarracksSite1", kSpearSite, {"ShieldExchangeSite"}},
        {8, "SwordBarracksSite1", kSwordSite, {"ShieldExchangeSite"}},
        {8, "SpearBarracksSite1", kSpearSite, {"ShieldExchangeSite", "SpearWeaponSite"}},
        {12, "SwordBarracksSite1", kSwordSite, {"ShieldExchangeSite", "SwordWeaponSite"}},
        {12, "SpearBarracksSite1", kSpearSite, {"ShieldExchangeSite", "SpearWeaponSite"}},
    };
    const char* openable[] = {"ShieldExchangeSite", "SpearWeaponSite", "SwordWeaponSite"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.site) + " on level " + std::to_string(c.level));
        TearDown();
        SetUp();
        begin(c.level);
        for (const char* s : openable) ASSERT_FALSE(object(s).activeSelf()) << s << " waits for a barracks";
        const int price = object(c.site).getComponent<phalanx::StructureHandler>()->cost;
        payAt(c.at, price);
        ASSERT_FALSE(px::scene().findPath(c.site)) << "built";
        std::set<std::string> opened;
        for (const char* s : openable)
            if (object(s).activeSelf()) opened.insert(s);
        EXPECT_EQ(opened, c.opened);
    }
}

TEST_F(BuildSite, TheFirstSpearBarracksHandsTheBuildingHintOverToTheRankHintOnlyWhenItWasShowing) {
    // Level 1: the pile shows the building hint, and the barracks hands over to the rank area's.
    begin(1);
    walkTo(object("ShieldMixedStack").transform().position() + px::Vec3{0, 0, -0.3f});
    seconds(0.5f);
    ASSERT_TRUE(level().buildBarracksTutorial->activeSelf());
    ASSERT_TRUE(level().barracksArrowTutorial->activeSelf());
    walkTo(kSpearSite);
    seconds(0.7f);
    ASSERT_TRUE(px::scene().find("SpearBarracks1"));
    EXPECT_FALSE(level().buildBarracksTutorial->activeSelf());
    EXPECT_FALSE(level().barracksArrowTutorial->activeSelf());
    EXPECT_TRUE(level().rankUpTutorial->activeSelf());
    EXPECT_TRUE(level().rankArrow->activeSelf());

    // Level 2 shows no building hint, so the barracks starts no rank hint.
    TearDown();
    SetUp();
    begin(2);
    payAt(kSpearSite, 10);
    ASSERT_TRUE(px::scene().find("SpearBarracks1"));
    EXPECT_FALSE(level().rankUpTutorial->activeSelf());
    EXPECT_FALSE(level().rankArrow->activeSelf());
}

TEST_F(BuildSite, ShieldsStillInFlightWhenThePriceIsMetBuildNoSecondBarracks) {
    begin();
    const int price = object("SpearBarracksSite1").getComponent<phalanx::StructureHandler>()->cost;
    collect(kOwnShield, 2 * price, kHeap);
    walkTo(kSpearSite);
    // A nudge and a second stop before any shield has landed: the label still shows the whole price,
    // so as many go again.
    steer(90);
    steps(1);
    lift();
    steps(1);
    EXPECT_EQ(ownCarried(), 0);
    seconds(1);
    EXPECT_EQ(countNamed("SpearBarracks1"), 1);
}

TEST_F(BuildSite, TheExchangeGrowsOnItsBaseAndItsSiteGoesOnceItHasGrown) {
    begin(5);
    payAt(kSpearSite, 10);
    ASSERT_TRUE(object("ShieldExchangeSite").activeSelf());
    EXPECT_FALSE(object("ShieldExchangeLock").activeSelf()) << "the lock went at level start";
    const px::Ref<px::GameObject> site(object("ShieldExchangeSite"));
    collect(kOwnShield, 10, position() + px::Vec3{1, 0, 0});
    walkTo(kExchangeSite);
    px::GameObject* exchange = nullptr;
    for (int i = 0; i < 40 && !exchange; ++i) {
        steps(1);
        exchange = px::scene().find("Shield Exchange");
    }
    ASSERT_TRUE(exchange);
    EXPECT_EQ(exchange->transform().position(), (px::Vec3{kExchangeSite.x, 1.02f, kExchangeSite.z}));
    EXPECT_EQ(exchange->tag, "Exchange");
    EXPECT_TRUE(site) << "the site stays while the exchange grows";
    EXPECT_FALSE(exchange->child(2).activeSelf());
    seconds(0.34f);
    EXPECT_FALSE(site);
    EXPECT_TRUE(exchange->child(2).activeSelf());
    EXPECT_FLOAT_EQ(exchange->transform().localScale().x, 1);
}

TEST_F(BuildSite, ASwordForgeSiteGrowsASwordForgeThatStartsProducingOnlyOnceGrown) {
    begin(12);
    payAt(kSwordSite, 20);
    ASSERT_TRUE(object("SwordWeaponSite").activeSelf());
    const px::Ref<px::GameObject> site(object("SwordWeaponSite"));
    collect(kOwnShield, 15, position() + px::Vec3{1, 0, 0});
    log_->clear();
    walkTo(kSwordForgeSite);
    px::GameObject* forge = nullptr;
    for (int i = 0; i < 60 && !forge; ++i) {
        steps(1);
        forge = px::scene().find("Weapon Generator");
    }
    ASSERT_TRUE(forge);
    auto generator = forge->getComponent<phalanx::GeneratorHandler>();
    EXPECT_EQ(generator->currentType, phalanx::GeneratorHandler::generatorType::sword);
    EXPECT_EQ(forge->transform().position(), (px::Vec3{kSwordForgeSite.x, 1.02f, kSwordForgeSite.z}));
    EXPECT_EQ(log_->count(px::LogLevel::Info, "Called!"), 0) << "no production while it grows";
    EXPECT_FALSE(forge->child(2).activeSelf());
    seconds(0.34f);
    EXPECT_EQ(log_->count(px::LogLevel::Info, "Called!"), 1);
    EXPECT_TRUE(forge->child(2).activeSelf()) << "the built marker";
    EXPECT_FALSE(site);
}

}  // namespace
