// Loading scenes and templates: field values, references by path, template instances with overrides,
// internal references remapped per instance, and one clear message for each kind of broken content.
#include "platform/content/Dump.h"
#include "platform/content/Operations.h"
#include "platform/content/Registry.h"
#include "platform/content/Resources.h"
#include "platform/core/Scene.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

namespace {

// Holds one field for each kind of value the loader reads. The tests mostly give values that
// differ from the defaults here, so a field the loader skipped shows up: `count` is 3 by default,
// 5 in the scene test, 7 in the template and 9 in an instance.
class Holder : public px::Behaviour {
public:
    enum Kind { sword = 0, spear = 1 };
    // A friend defined in the class is found through its argument's type alone, and the value
    // passed is not used. The names stand in the order of the enumerators, so the entry at index 1
    // is the name of `spear`.
    friend constexpr std::array<std::string_view, 2> enumNames(Kind) { return {"sword", "spear"}; }
    int count = 3;
    float speed = 1.5f;
    bool flag = false;
    std::string label;
    Kind kind = sword;
    px::Vec3 offset;
    px::Color tint;
    std::vector<int> numbers;
    px::Ref<px::GameObject> target;
    px::Ref<Holder> peer;
    std::vector<px::Ref<px::GameObject>> list;
    px::Template spawn;
    // Left out of `describe`, so content cannot set it. It counts the calls of `Press`.
    int pressed = 0;
    void Press() { ++pressed; }
    // The strings are the keys the JSON in these tests uses, and the dump writes under them too,
    // so renaming one here means changing the content below. `Press` is listed as an operation
    // rather than a field, which is how `operationsOffered` comes to find it.
    static void describe(px::Fields<Holder>& f) {
        f.field("count", &Holder::count)
            .field("speed", &Holder::speed)
            .field("flag", &Holder::flag)
            .field("label", &Holder::label)
            .field("kind", &Holder::kind)
            .field("offset", &Holder::offset)
            .field("tint", &Holder::tint)
            .field("numbers", &Holder::numbers)
            .field("target", &Holder::target)
            .field("peer", &Holder::peer)
            .field("list", &Holder::list)
            .field("spawn", &Holder::spawn)
            .op("Press", &Holder::Press);
    }
};

class LoaderTest : public ::testing::Test {
protected:
    // The folder has to exist before the engine is reset, because `resetEngine` passes `assets_`
    // on as the resource root. The template can be written last, since nothing asks for it until a
    // test names it.
    void SetUp() override {
        assets_ = test::tempDir("assets");
        resetEngine();
        // Paths inside a template start at its own root: "Body/Sword" is the grandchild, and the
        // empty path in `list` is the root itself.
        test::writeFile(assets_ + "/templates/Unit.json", R"({
            "name": "Unit", "tag": "Enemy", "layer": 12,
            "components": {"Holder": {"count": 7, "target": "Body/Sword", "peer": "Body", "list": ["", "Body"]}},
            "children": [{"name": "Body", "components": {"Holder": {"label": "body"}},
                          "children": [{"name": "Sword", "tag": "EnemySword"}]}]})");
    }
    // A clean engine that knows this file's component and reads the test's folder.
    void resetEngine() {
        // The qualifier is needed: a bare `resetEngine()` here would be this member calling itself
        // without end.
        test::resetEngine();
        px::registry().add<Holder>("Holder");
        px::resources().setRoot(assets_);
    }
    std::string assets_;
};

TEST_F(LoaderTest, FieldsOfEveryKindAndReferencesByPath) {
    // A refers to B and B/C, which stand after it in the file, so references can only be resolved
    // once the objects of the whole scene exist.
    test::loadSceneText(R"({"objects": [
        {"name": "A", "tag": "PlayerArmy", "position": [1, 2, 3], "euler": [0, 90, 0],
         "components": {"Holder": {"count": 5, "speed": 2.25, "flag": true, "label": "hi", "kind": 1,
            "offset": [1, 0, -1], "tint": "#ff000080", "numbers": [1, 2], "target": "B/C", "peer": "B",
            "list": ["B", "B/C"], "spawn": "templates/Unit"}}},
        {"name": "B", "components": {"Holder": {"target": null}}, "children": [{"name": "C"}]}]})");
    auto* a = px::scene().find("A");
    ASSERT_TRUE(a);
    auto h = a->getComponent<Holder>();
    EXPECT_EQ(h->count, 5);
    EXPECT_FLOAT_EQ(h->speed, 2.25f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->label, "hi");
    EXPECT_EQ(h->kind, Holder::spear);
    EXPECT_EQ(h->offset, (px::Vec3{1, 0, -1}));
    // The last two digits of "#ff000080" are the alpha: hex 80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(h->tint.a, 128.0f / 255, 1e-6);
    EXPECT_EQ(h->numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(h->target.get(), px::scene().findPath("B/C"));
    // The path "B" names an object, but `peer` is a reference to a component, so it must lead to
    // the Holder on that object.
    EXPECT_EQ(&h->peer->gameObject(), px::scene().find("B"));
    ASSERT_EQ(h->list.size(), 2u);
    EXPECT_EQ(h->list[1]->name, "C");
    EXPECT_EQ(h->spawn.path(), "templates/Unit");
    EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1e-3);
    // An operation can be asked for with or without its component type. Each spelling must offer
    // exactly one call, and each offer is run once, which is why `pressed` ends at 2.
    for (const char* operation : {"Holder.Press", "Press"}) {
        auto offers = px::operationsOffered(*a, operation);
        ASSERT_EQ(offers.size(), 1u) << operation;
        offers.front()();
    }
    EXPECT_TRUE(px::operationsOffered(*a, "Holder.Missing").empty());
    // A does have a `Press`, so this fails to match only because of the type name in front.
    EXPECT_TRUE(px::operationsOffered(*a, "Body.Press").empty()) << "another type's name reaches nothing";
    EXPECT_EQ(h->pressed, 2);
}

TEST_F(LoaderTest, TemplateInstancesRemapTheirInternalReferences) {
    test::loadSceneText(R"({"objects": [
        {"template": "templates/Unit", "name": "First", "position": [1, 0, 0]},
        {"template": "templates/Unit", "name": "Second", "components": {"Holder": {"count": 9}},
         "overrides": {"Body/Sword": {"tag": "Other", "active": false}}}]})");
    auto* first = px::scene().find("First");
    auto* second = px::scene().find("Second");
    ASSERT_TRUE(first && second);
    auto h1 = first->getComponent<Holder>(), h2 = second->getComponent<Holder>();
    EXPECT_EQ(h1->count, 7);
    EXPECT_EQ(h2->count, 9) << "instance fields override the template's";
    // Sword sits under Body, which sits under the instance, so two steps up from the target must
    // arrive at the instance's own root.
    EXPECT_EQ(h1->target->transform().parent()->parent(), &first->transform());
    EXPECT_EQ(h2->target->transform().parent()->parent(), &second->transform()) << "each instance points into itself";
    // The empty path in the template becomes the root of this instance, under its new name.
    EXPECT_EQ(h2->list[0].get(), second);
    // The keys of "overrides" are paths below the instance's root, so this change reaches a
    // grandchild without the instance repeating the template's tree.
    EXPECT_EQ(h2->target->tag, "Other");
    EXPECT_FALSE(h2->target->activeSelf());
    EXPECT_EQ(first->layer(), 12);

    auto& third = px::instantiate(h1->spawn.path().empty() ? px::Template("templates/Unit") : px::Template("templates/Unit"),
                                  {5, 0, 5}, px::Quat::euler(0, 180, 0));
    EXPECT_EQ(third.transform().position(), (px::Vec3{5, 0, 5}));
    EXPECT_EQ(third.getComponent<Holder>()->target->name, "Sword");
    // Instances made from code need the same remapping as those in a scene file: the target must
    // lie under `third`, not under an earlier instance.
    EXPECT_EQ(third.getComponent<Holder>()->target->transform().parent()->parent(), &third.transform());
}

TEST_F(LoaderTest, BrokenContentNamesTheFilePositionAndProblem) {
    // Well-formed JSON with a value of the wrong type. The mistake lies in the template, so the
    // message must name Bad.json and not the scene, with a position that starts at /components
    // because the template's object is the root of its file.
    test::writeFile(assets_ + "/templates/Bad.json", R"({"name": "Bad", "components": {"Holder": {"count": "x"}}})");
    struct Case {
        std::string json, expect;
    };
    // Each `expect` is only a part of the message. Where it holds a position, that is the path of
    // keys and indexes from the root of the file, so /objects/0 is the first object.
    std::vector<Case> cases = {
        {R"({"objects": [ {"name": "A",, } ]})", "parse error"},
        {R"({"things": []})", "a scene file is"},
        {R"({"objects": [{"name": "A", "colour": 3}]})", "/objects/0/colour: unknown key \"colour\""},
        {R"({"objects": [{"components": {"Nope": {}}}]})", "/objects/0/components/Nope: unknown component type \"Nope\""},
        {R"({"objects": [{"components": {"Holder": {"nofield": 1}}}]})", "component Holder has no field \"nofield\""},
        {R"({"objects": [{"components": {"Holder": {"count": 1.5}}}]})", "/objects/0/components/Holder/count: expected a whole number"},
        {R"({"objects": [{"components": {"Holder": {"speed": "fast"}}}]})", "expected a number"},
        {R"({"objects": [{"components": {"Holder": {"offset": [1, 2]}}}]})", "expected [x, y, z]"},
        {R"({"objects": [{"components": {"Holder": {"tint": "#12"}}}]})", "expected a colour"},
        {R"({"objects": [{"components": {"Holder": {"target": "Ghost"}}}]})", "no object at path \"Ghost\""},
        {R"({"objects": [{"name": "N", "components": {"Holder": {"peer": "N/none"}}}]})", "no object at path"},
        {R"({"objects": [{"template": "templates/Missing"}]})", "file not found"},
        {R"({"objects": [{"template": "../secret"}]})", "may not leave the assets folder"},
        {R"({"objects": [{"template": "templates/Bad"}]})", "Bad.json at /components/Holder/count: expected a whole number"},
        {R"({"objects": [{"components": {"Holder": {"spawn": "/etc/passwd"}}}]})", "relative to the assets folder"},
        {R"({"objects": [{"template": "templates/Unit", "overrides": {"Nope": {}}}]})", "the template has no child \"Nope\""},
        {R"({"objects": [{"layer": 40}]})", "a layer is 0 to 31"},
    };
    for (auto& c : cases) {
        std::string file = test::tempDir("broken") + "/broken.json";
        test::writeFile(file, c.json);
        std::string error;
        EXPECT_FALSE(px::scene().load(file, &error)) << c.json;
        EXPECT_NE(error.find(c.expect), std::string::npos) << "got: " << error;
        EXPECT_NE(error.find("json"), std::string::npos) << "names the file: " << error;
        // Some cases fail only on a reference, such as "N/none" on an object that is otherwise
        // valid, so a load has to take back what it had already built.
        EXPECT_EQ(px::scene().objectCount(), 0u) << "nothing of a broken scene stays";
    }
    std::string error;
    EXPECT_FALSE(px::scene().load("/nonexistent/scene.json", &error));
    EXPECT_NE(error.find("file not found"), std::string::npos);
}

// Where a scene load returns false and fills in a message, `instantiate` throws. A running scene
// must then be just as it was, whether the failure comes while the tree is being built or after
// it.
TEST_F(LoaderTest, ABrokenTemplateAtRunTimeIsReportedAndLeavesNothing) {
    struct Case {
        const char* what;
        const char* json;
    };
    const Case cases[] = {
        {"a reference to nothing, found once the tree is built",
         R"({"name": "Half", "components": {"Holder": {"target": "Nowhere"}}})"},
        // A layout that breaks partway: its first soldiers are built before the third one fails.
        {"an unknown field on the third soldier", R"({"name": "Half", "children": [
            {"template": "templates/Unit", "name": "Soldier1"}, {"template": "templates/Unit", "name": "Soldier2"},
            {"template": "templates/Unit", "name": "Soldier3", "components": {"Holder": {"morale": 3}}}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(assets_ + "/templates/Half.json", c.json);
        resetEngine();
        // Stands for the scene already running: it must survive both failures, and it serves as
        // the parent in the second one.
        auto& field = px::scene().createObject("Field");
        const size_t before = px::scene().objectCount();
        // The first call would leave its remains among the roots, the second under `field`, so
        // both places are checked below.
        EXPECT_THROW(px::instantiate(px::Template("templates/Half"), {0, 0, 0}, {}), px::ContentError);
        EXPECT_THROW(px::instantiate(px::Template("templates/Half"), &field), px::ContentError);
        EXPECT_EQ(px::scene().objectCount(), before);
        EXPECT_TRUE(field.children().empty());
        // `findPath` also reaches objects that are switched off, so a hidden remnant would be
        // found too.
        EXPECT_EQ(px::scene().findPath("Half"), nullptr);
        EXPECT_EQ(px::scene().roots().size(), 1u);
    }
}

TEST_F(LoaderTest, TheDumpWritesFieldsThroughTheSameDescriptions) {
    test::loadSceneText(R"({"objects": [
        {"name": "A", "tag": "PlayerArmy", "position": [1, 2, 3],
         "components": {"Holder": {"speed": 0.1, "target": "B", "enabled": false}}},
        {"name": "B", "active": false}]})");
    auto dump = px::dumpScene(px::scene());
    // B is inactive and still has its entry: the dump covers more than the lookups by name do.
    ASSERT_EQ(dump["objects"].size(), 2u);
    auto& a = dump["objects"][0];
    EXPECT_EQ(a["path"], "A");
    EXPECT_EQ(a["tag"], "PlayerArmy");
    EXPECT_EQ(a["position"], nlohmann::ordered_json::parse("[1, 2, 3]"));
    EXPECT_EQ(a["components"]["Holder"]["target"], "B");
    // `enabled` is not among the fields Holder describes, yet it is read from and written to the
    // same block of JSON.
    EXPECT_EQ(a["components"]["Holder"]["enabled"], false);
    // The text is compared, not the number: 0.1f widened to a double would print as
    // 0.10000000149011612.
    EXPECT_EQ(a["components"]["Holder"]["speed"].dump(), "0.1") << "floats are written shortest-exact";
    EXPECT_EQ(dump["objects"][1]["active"], false);
}

}  // namespace
