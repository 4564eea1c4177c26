// The scene's lists by tag and its structure stamp: a lookup by tag answers as a pass over every
// object would (active objects, creation order) after objects are made, retagged, switched off and
// destroyed, and the stamp moves with each of those and stays put while nothing but positions change.
#include "platform/core/Scene.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes another tag as its object goes, as a unit's death might.
class RetagOnDestroy : public px::Behaviour {
public:
    void onDestroy() override { gameObject().tag = "Gone"; }
};

std::vector<std::string> namesTagged(const char* tag) {
    std::vector<std::string> names;
    for (const px::GameObject* o : px::scene().findAllWithTag(tag)) names.push_back(o->name);
    return names;
}

using Names = std::vector<std::string>;

TEST(SceneTags, LookupsByTagFollowRetaggingSwitchingOffAndDestruction) {
    test::resetEngine();
    test::loadSceneText(R"({"objects": [
        {"name": "A", "tag": "Shield"},
        {"name": "B", "tag": "Zone", "children": [{"name": "B1", "tag": "Shield"}]},
        {"name": "C", "tag": "Shield", "active": false},
        {"name": "D"}]})");
    px::Scene& scene = px::scene();
    EXPECT_EQ(namesTagged("Shield"), (Names{"A", "B1"}));
    EXPECT_EQ(scene.tagged("Shield").size(), 3u) << "the list holds inactive objects too";

    // Retagged objects take their place in creation order, not at the end.
    scene.findPath("D")->tag = "Shield";
    scene.findPath("A")->tag = "Untagged";
    scene.findPath("A")->tag = "Shield";
    EXPECT_EQ(namesTagged("Shield"), (Names{"A", "B1", "D"}));
    scene.findPath("C")->setActive(true);
    EXPECT_EQ(namesTagged("Shield"), (Names{"A", "B1", "C", "D"}));
    scene.findPath("B")->setActive(false);
    EXPECT_EQ(namesTagged("Shield"), (Names{"A", "C", "D"}));
    EXPECT_EQ(scene.findWithTag("Zone"), nullptr);
    scene.findPath("B")->setActive(true);

    px::GameObject& made = scene.createObject("E");
    made.tag = "Shield";
    px::destroy(*scene.findPath("B"));
    EXPECT_EQ(namesTagged("Shield"), (Names{"A", "B1", "C", "D", "E"})) << "destruction waits for the frame's end";
    test::step(1);
    EXPECT_EQ(namesTagged("Shield"), (Names{"A", "C", "D", "E"}));
    EXPECT_TRUE(scene.tagged("Zone").empty());
    EXPECT_EQ(scene.findWithTag("Shield")->name, "A");

    // An object retagged by its own onDestroy leaves no trace in either list, also when destroyed late.
    scene.findPath("C")->addComponent<RetagOnDestroy>();
    px::destroy(*scene.findPath("C"), 0.05f);
    test::step(2);
    EXPECT_EQ(namesTagged("Shield"), (Names{"A", "C", "D", "E"}));
    test::step(3);
    EXPECT_EQ(namesTagged("Shield"), (Names{"A", "D", "E"}));
    EXPECT_TRUE(scene.tagged("Gone").empty());

    scene.clear();
    EXPECT_TRUE(scene.tagged("Shield").empty());
}

TEST(SceneTags, TheStructureStampMovesWithTheObjectsAndNotWithPositions) {
    test::resetEngine();
    test::loadSceneText(R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    px::Scene& scene = px::scene();
    px::GameObject& a = *scene.findPath("A");
    px::GameObject& b = *scene.findPath("B");
    test::step(1);

    std::uint64_t stamp = scene.structureStamp();
    auto moved = [&] {
        const bool changed = scene.structureStamp() != stamp;
        stamp = scene.structureStamp();
        return changed;
    };
    a.transform().setPosition({1, 2, 3});
    a.tag = "Untagged";  // the same tag again
    test::step(3);
    EXPECT_FALSE(moved()) << "positions and frames leave the objects as they were";

    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"retag", [&] { a.tag = "Shield"; }},
        {"switch off", [&] { a.setActive(false); }},
        {"switch on", [&] { a.setActive(true); }},
        {"reparent", [&] { scene.reparent(b, &a); }},
        {"create", [&] { scene.createObject("C"); }},
        {"destroy", [&] { px::destroy(b), test::step(1); }},
    };
    for (const auto& c : changes) {
        c.make();
        EXPECT_TRUE(moved()) << c.change;
    }
}

TEST(SceneTags, AStampIsNeverSharedByTwoScenes) {
    test::resetEngine();
    const std::uint64_t first = px::scene().structureStamp();
    test::resetEngine();
    EXPECT_NE(px::scene().structureStamp(), first);
}

}  // namespace
