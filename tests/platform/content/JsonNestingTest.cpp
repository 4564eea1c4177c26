// Content and input files that nest arrays and objects without end are refused, with a message naming
// the file, before anything recurses through them; content nested within the limit loads as before.
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// A button whose argument, a JSON value kept as it is, holds the given text.
std::string sceneWithArgument(const std::string& argument) {
    return R"({"objects": [{"name": "Button", "components": {"Button": {"argument": )" + argument + "}}}]}";
}

class JsonNesting : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        assets_ = test::tempDir("nesting-assets");
        px::resources().setRoot(assets_);
    }
    std::string assets_;
};

TEST_F(JsonNesting, DeeplyNestedContentIsRefusedNamingTheFile) {
    const std::string deep = nested(1000000);  // enough to overflow the stack of a release build
    test::writeFile(assets_ + "/templates/Deep.json", R"({"name": "Deep", "comment": )" + deep + "}");
    struct Case {
        const char* what;
        std::string scene, expect;
    };
    const std::vector<Case> cases = {
        {"a scene file", sceneWithArgument(deep), "scene.json: arrays and objects nested more than 256 levels deep"},
        {"a template it names", R"({"objects": [{"template": "templates/Deep"}]})",
         "Deep.json: arrays and objects nested more than 256 levels deep"},
        {"one level past the limit", sceneWithArgument(nested(px::Resources::kMaxJsonDepth - 4)), "nested more than 256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = test::tempDir("nesting") + "/scene.json";
        test::writeFile(file, c.scene);
        std::string error;
        EXPECT_FALSE(px::scene().load(file, &error));
        EXPECT_NE(error.find(c.expect), std::string::npos) << error.substr(0, 300);
        EXPECT_EQ(px::scene().objectCount(), 0u);
    }
}

// The limit counts arrays and objects, not brackets inside strings, and leaves real content alone.
TEST_F(JsonNesting, ContentWithinTheLimitLoads) {
    const int within = px::Resources::kMaxJsonDepth - 5;  // the scene's own objects nest five levels
    test::loadSceneText(sceneWithArgument(nested(within)));
    test::loadSceneText(sceneWithArgument("\"" + std::string(1000, '[') + "\""));
    EXPECT_EQ(px::scene().objectCount(), 1u);
}

TEST_F(JsonNesting, AnInputLineNestedWithoutEndIsRefusedByLine) {
    std::string file = test::tempDir("nesting-input") + "/in.jsonl";
    test::writeFile(file, "{\"frame\": 0, \"type\": \"down\", \"x\": 1, \"y\": 2}\n{\"frame\": 1, \"type\": \"up\", \"x\": " +
                              nested(100000) + ", \"y\": 2}\n");
    try {
        px::InputScript::load(file);
        FAIL() << "a nested line was read";
    } catch (const px::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("in.jsonl at line 2: arrays and objects nested more than 256 levels deep"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
