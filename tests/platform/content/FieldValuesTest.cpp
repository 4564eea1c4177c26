// Numbers in content are taken as written or refused, naming the file, the place and the range the
// field holds: never cut down to fit (4294967297 as 1), never out of range into undefined behaviour
// (an enum 99, 1e20 into an int) or infinity (1e39 into a float). Enum fields take members' names too.
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps raw JSON members in a scene of one object named O, which is why the expected paths begin
// with /objects/0. The keys "layer": -1, for example, give {"objects": [{"name": "O", "layer":
// -1}]}.
std::string oneObject(const std::string& keys) { return R"({"objects": [{"name": "O", )" + keys + "}]}"; }

// The engine is reset before each test, so objects or content roots from an earlier one do not
// reach the next.
class FieldValues : public ::testing::Test {
protected:
    void SetUp() override { test::resetEngine(); }

    // The load's error, or "" when the scene loaded.
    static std::string loadError(const std::string& json) {
        // The file's name matters: the expected messages begin with values.json.
        std::string file = test::tempDir("field-values") + "/values.json";
        test::writeFile(file, json);
        std::string error;
        return px::scene().load(file, &error) ? std::string() : error;
    }
};

// Each case names a fragment that the error must contain. Some fragments leave out the path, and
// some stop before the refused number, so those parts are checked only in the cases that spell
// them out.
TEST_F(FieldValues, NumbersAFieldCannotHoldAreRefusedWithItsRange) {
    struct Case {
        std::string keys, expect;
    };
    // The numbers fail in different ways. 4294967297 is 2^32 + 1, whose low 32 bits are 1, a valid
    // layer if it were cut. 18446744073709551615 is 2^64 - 1, which fits only an unsigned 64-bit
    // integer, and 1e20 fits no 64-bit integer at all. 2.5 lies within the range but is not whole.
    // 1e39 is an ordinary double yet above the largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {R"("components": {"Canvas": {"renderMode": 99}})",
         "values.json at /objects/0/components/Canvas/renderMode: expected one of ScreenSpace (0), WorldSpace (1), not 99"},
        {R"("components": {"Canvas": {"renderMode": -1}})", "renderMode: expected one of ScreenSpace (0), WorldSpace (1), not -1"},
        {R"("components": {"Canvas": {"scaleMode": "Widest"}})",
         "scaleMode: expected one of Balanced (0), Shrink (1), MatchWidth (2), MatchHeight (3), not \"Widest\""},
        {R"("layer": 4294967297)", "values.json at /objects/0/layer: a layer is 0 to 31, not 4294967297"},
        {R"("layer": -1)", "a layer is 0 to 31, not -1"},
        {R"("components": {"Canvas": {"sortOrder": 99999999999}})",
         "/objects/0/components/Canvas/sortOrder: expected a whole number from -2147483648 to 2147483647, not 99999999999"},
        {R"("components": {"Canvas": {"sortOrder": 1e20}})", "sortOrder: expected a whole number from -2147483648 to 2147483647"},
        {R"("components": {"Canvas": {"sortOrder": 18446744073709551615}})", "sortOrder: expected a whole number from"},
        {R"("components": {"Canvas": {"sortOrder": 2.5}})", "sortOrder: expected a whole number from"},
        {R"("components": {"Canvas": {"worldScale": 1e39}})",
         "/objects/0/components/Canvas/worldScale: expected a number from -3.4028234663852886e+38 to 3.4028234663852886e+38, not 1e+39"},
        {R"("position": [0, -1e39, 0])", "values.json at /objects/0/position/1: expected a number from"},
    };
    for (const auto& c : cases) {
        std::string error = loadError(oneObject(c.keys));
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.keys << "\ngot: " << error;
        // A refused scene must leave nothing behind, not even the object whose field was wrong.
        EXPECT_EQ(px::scene().objectCount(), 0u);
    }
}

// The values sit at or close to the limits: 31 is the last layer, -2147483648 the lowest int, and
// 3.4e38 just under the largest float. One enum is given by name and the other by number, where 2
// stands for MatchWidth, so both spellings are covered.
TEST_F(FieldValues, ValuesWithinRangeAndMembersByNameAreTaken) {
    ASSERT_EQ(loadError(oneObject(R"("layer": 31, "position": [3.4e38, 0, -3.4e38],
        "components": {"Canvas": {"renderMode": "WorldSpace", "scaleMode": 2, "sortOrder": -2147483648, "worldScale": 2.0}})")),
              "");
    px::GameObject& o = *px::scene().findPath("O");
    EXPECT_EQ(o.layer(), 31);
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 3.4e38f);
    const px::Canvas& canvas = *o.getComponent<px::Canvas>();
    EXPECT_EQ(canvas.renderMode, px::Canvas::WorldSpace);
    EXPECT_EQ(canvas.scaleMode, px::Canvas::MatchWidth);
    EXPECT_EQ(canvas.sortOrder, -2147483648);
    EXPECT_EQ(canvas.worldScale, 2.0f);
}

// An animator controller is content too; its numbers go through the same checks.
TEST_F(FieldValues, AnimatorClipNumbersAreChecked) {
    std::string assets = test::tempDir("field-values-assets");
    // The root is moved to the temporary directory before the scene loads, so that "anim/Far" is
    // found as the Far.json written below. The scene itself is sound here; the error comes from
    // the controller it names and must still reach the scene's caller, with the controller's file
    // and path in it.
    px::resources().setRoot(assets);
    test::writeFile(assets + "/anim/Far.json", R"({"clips": {"Idle": {"length": 1e39}}, "states": [{"name": "Idle", "clip": "Idle"}]})");
    std::string error = loadError(oneObject(R"("components": {"Animator": {"controller": "anim/Far"}})"));
    EXPECT_NE(error.find("Far.json at /clips/Idle/length: expected a number from"), std::string::npos) << error;
}

// Pointer events read as the scene's numbers are: whole frames from 0, finite positions, and a
// number too large for JSON itself named by its line.
TEST_F(FieldValues, InputFileNumbersAreChecked) {
    struct Case {
        std::string line, expect;
    };
    // Most cases are valid JSON with one bad field, and where the fragment goes on past the line
    // number it names that field. 54E1111 is beyond even a double, so the line cannot be parsed
    // and the message can give only the line.
    const std::vector<Case> cases = {
        {R"({"frame": 18446744073709551615, "type": "down", "x": 1, "y": 2})", "in.jsonl at line 1/frame: frames count from 0, not"},
        {R"({"frame": 1.5, "type": "down", "x": 1, "y": 2})", "in.jsonl at line 1"},
        {R"({"frame": 1, "type": "down", "x": 1e39, "y": 2})", "in.jsonl at line 1/x: expected a number from"},
        {R"({"frame": 1, "type": "down", "x": 1, "y": 2, "pointer": 4294967297})", "in.jsonl at line 1/pointer: expected a whole number"},
        {R"({"frame": 1, "type": "down", "x": 54E1111, "y": 2})", "in.jsonl at line 1: not a JSON object"},
    };
    for (const auto& c : cases) {
        std::string file = test::tempDir("field-values-input") + "/in.jsonl";
        test::writeFile(file, c.line + "\n");
        try {
            px::InputScript::load(file);
            // Here the loader reports by throwing, not through an error string as the scene does.
            // Reaching this line means the bad value was accepted, which must fail the test
            // explicitly since no check below would run.
            ADD_FAILURE() << "taken: " << c.line;
        } catch (const px::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

}  // namespace
