// The guard's line names the place of a broken set-up: the field or list entry whose reference is not
// set or was destroyed (the failing component's own, or another's it reached through), the list an
// index ran past, and components by their registered names.
#include "platform/content/Registry.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds what a broken scene leaves unset; its update reaches through the part that `breaks` names.
class Wiring : public px::Behaviour {
public:
    std::string breaks;
    px::Ref<px::GameObject> target;
    std::vector<px::Ref<px::Image>> icons;
    px::Ref<Wiring> peer;
    std::vector<px::Ref<px::GameObject>> waypoints;
    std::vector<px::Ref<px::GameObject>> spares;
    std::vector<float> weights;

    void update() override {
        if (breaks == "target") target->setActive(false);
        else if (breaks == "icon") icons.at(1)->color = {};
        else if (breaks == "peer's target") peer->target->setActive(false);
        else if (breaks == "lookup") gameObject().getComponent<px::Canvas>()->sortOrder = 1;
        else if (breaks == "waypoint") (void)waypoints.at(3);
        else if (breaks == "spare") (void)spares.at(2);
    }
    static void describe(px::Fields<Wiring>& f) {
        f.field("breaks", &Wiring::breaks)
            .field("target", &Wiring::target)
            .field("icons", &Wiring::icons)
            .field("peer", &Wiring::peer)
            .field("waypoints", &Wiring::waypoints)
            .field("spares", &Wiring::spares)
            .field("weights", &Wiring::weights);
    }
};

class GuardMessage : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        px::registry().add<Wiring>("Wiring");
    }
};

TEST_F(GuardMessage, NamesTheFieldOrListOfTheBrokenSetUp) {
    struct Case {
        std::string breaks, extra, line;
    };
    const std::vector<Case> cases = {
        {"target", "", R"(Unit (Wiring) update: missing reference: field "target" is not set (a reference to GameObject))"},
        {"icon", R"("icons": ["Unit", null])", R"(field "icons[1]" is not set (a reference to Image))"},
        {"peer's target", R"("peer": "Other")",
         R"(missing reference: field "target" of Other (Wiring) is not set (a reference to GameObject))"},
        {"lookup", "", "missing reference: a reference that is no component's field is not set (a reference to Canvas)"},
        {"waypoint", R"("icons": ["Unit"], "spares": ["Other"], "weights": [1, 2])", R"(index out of range: list "waypoints" has no entry 3 (it has 0))"},
        {"spare", R"("icons": ["Unit"], "spares": ["Other", "Other"], "weights": [1, 2])",
         R"(index out of range: a list has no entry 2 (it has 2): "spares" or "weights")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.breaks);
        test::resetEngine();
        px::registry().add<Wiring>("Wiring");
        test::loadSceneText(R"({"objects": [{"name": "Other", "components": {"Wiring": {}}},
            {"name": "Unit", "components": {"Image": {}, "Wiring": {"breaks": ")" +
                            c.breaks + "\"" + (c.extra.empty() ? "" : ", " + c.extra) + "}}}]}");
        px::LogCapture log;
        test::step();
        ASSERT_EQ(log.count(px::LogLevel::Error), 1);
        EXPECT_NE(log.lines()[0].text.find(c.line), std::string::npos) << log.lines()[0].text;
    }
}

TEST_F(GuardMessage, ADestroyedTargetIsToldFromAnUnsetOne) {
    test::loadSceneText(R"({"objects": [{"name": "Gone"}, {"name": "Unit", "components": {"Wiring": {"breaks": "target", "target": "Gone"}}}]})");
    px::scene().destroy(*px::scene().findPath("Gone"));
    px::LogCapture log;
    test::step(2);  // the object goes at the end of the first frame
    ASSERT_EQ(log.count(px::LogLevel::Error), 1);
    EXPECT_NE(log.lines()[0].text.find(R"(field "target" was destroyed (a reference to GameObject))"), std::string::npos)
        << log.lines()[0].text;
}

// A component reference to an object without that component names the component as registered.
TEST_F(GuardMessage, AComponentReferenceNamesTheRegisteredType) {
    std::string file = test::tempDir("guard-message") + "/scene.json";
    test::writeFile(file, R"({"objects": [{"name": "Plain"}, {"name": "Unit", "components": {"Wiring": {"icons": ["Plain"]}}}]})");
    std::string error;
    EXPECT_FALSE(px::scene().load(file, &error));
    EXPECT_NE(error.find(R"(scene.json at /objects/1/components/Wiring/icons/0: object "Plain" has no Image component)"),
              std::string::npos)
        << error;
}

}  // namespace
