#include "support/Engine.h"

#include "game/Registration.h"
#include "platform/content/Registry.h"
#include "platform/core/Input.h"
#include "platform/engine/EngineComponents.h"
#include "platform/core/Random.h"
#include "platform/services/Social.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace test {

void resetEngine(unsigned long long seed) {
    px::scene().clear();
    px::registry() = px::Registry{};
    px::registerEngineComponents(px::registry());
    phalanx::registerGameComponents(px::registry());
    px::time() = px::Time{};
    px::input().take();
    px::input().screenSize = {1080, 1920};
    px::random().setSeed(seed);
    px::social().reset();
}

void step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) px::scene().frame(dt);
}

std::string tempDir(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() / ("phalanx-test-" + std::to_string(::getpid()) + "-" + tag);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void loadSceneText(const std::string& json, const std::string& tag) {
    std::string file = tempDir(tag) + "/scene.json";
    writeFile(file, json);
    std::string error;
    ASSERT_TRUE(px::scene().load(file, &error)) << error;
}

}  // namespace test
