/*
 * Keeps the one engine the tests share and offers helpers for frames, files and scenes.
 * resetEngine replaces that engine, and step and loadSceneText then act on the current one through
 * px::engine() and px::scene(). The file helpers need no engine; loadSceneText uses them to turn
 * JSON text into a file the scene loader can read.
 */
#include "support/Engine.h"

#include "game/Registration.h"
#include "platform/content/Registry.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace test {

namespace {
// The tests' engine. Never destroyed at exit, when the log and other statics may already be gone.
std::unique_ptr<px::Engine>& testEngine() {
    static auto* engine = new std::unique_ptr<px::Engine>;
    return *engine;
}
}  // namespace

void resetEngine(unsigned long long seed) {
    auto& engine = testEngine();
    // Destroys the old engine before the new one is built; assigning alone would have both alive
    // for a moment.
    engine.reset();
    engine = std::make_unique<px::Engine>();
    px::registerEngineComponents(engine->registry());
    phalanx::registerGameComponents(engine->registry());
    engine->random().setSeed(seed);
}

void step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) px::engine().frame(dt);
}

std::string tempDir(const std::string& tag) {
    // The process id keeps test processes running side by side out of each other's folders.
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
    // A failure returns from this helper alone; the calling test carries on.
    ASSERT_TRUE(px::scene().load(file, &error)) << error;
}

}  // namespace test
