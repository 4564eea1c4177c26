// The navigation mesh kept in a file: a start with the same geometry reads it back and walks the same
// paths as a built one; a damaged, foreign or outdated file is reported, built again and replaced.
#include "platform/content/Resources.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/Navigation.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// A ground with two walls and a block: paths bend round them.
constexpr const char* kYard = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "scale": [24, 1, 24], "components": {"NavMeshSource": {}}},
    {"name": "WallA", "position": [-3, 1, -3], "components": {"NavMeshSource": {"walkable": false, "size": [10, 2, 1]}}},
    {"name": "WallB", "position": [3, 1, 4], "euler": [0, 30, 0], "components": {"NavMeshSource": {"walkable": false, "size": [10, 2, 1]}}},
    {"name": "Block", "position": [6, 1, -6], "components": {"NavMeshSource": {"walkable": false, "size": [3, 2, 3]}}}]})";

// What a player's units would get from the mesh: paths between points all over the yard, and the
// mesh points nearest to them.
std::vector<px::Vec3> probe() {
    std::vector<px::Vec3> out;
    for (float x = -10; x <= 10; x += 5)
        for (float z = -10; z <= 10; z += 5) {
            px::Vec3 onMesh;
            if (px::navigation().nearestPoint({x, 0.5f, z}, onMesh)) out.push_back(onMesh);
            for (const px::Vec3& corner : px::navigation().findPath({x, 0, z}, {-x + 1, 0, -z + 1})) out.push_back(corner);
        }
    return out;
}

// Loads the yard in a fresh engine that keeps its mesh in `file` (none when empty).
void loadYard(const std::string& file) {
    test::resetEngine();
    px::navigation().setCacheFile(file);
    test::loadSceneText(kYard, "navcache-yard");
    ASSERT_TRUE(px::navigation().hasNavMesh());
}

bool same(const std::vector<px::Vec3>& a, const std::vector<px::Vec3>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(px::Vec3)) == 0;
}

class NavMeshCacheFile : public ::testing::Test {
protected:
    void SetUp() override {
        file = test::tempDir("navcache") + "/navmesh.cache";
        loadYard("");
        built = probe();
        ASSERT_GT(built.size(), 40u);
    }
    void TearDown() override { test::resetEngine(); }

    // The key and packed mesh the yard's load keeps.
    std::pair<std::uint64_t, px::NavMeshData> kept() {
        loadYard(file);
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        constexpr std::size_t kHeader = 40;
        std::uint64_t key;
        std::memcpy(&key, bytes.data() + 16, sizeof key);
        return {key, px::NavMeshData(bytes.begin() + kHeader, bytes.end())};
    }

    std::string file;
    std::vector<px::Vec3> built;
};

TEST_F(NavMeshCacheFile, AKeptMeshGivesTheSamePathsAsABuiltOne) {
    loadYard(file);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(same(probe(), built)) << "the first start builds and keeps the mesh";
    px::LogCapture log;
    loadYard(file);
    EXPECT_TRUE(same(probe(), built)) << "the next start reads it back";
    EXPECT_EQ(log.count(px::LogLevel::Error), 0);
    EXPECT_FALSE(log.contains("building it again"));

    // The read mesh is what Detour walks: a mesh of other geometry kept under the yard's key is
    // believed, so the start above took the file, not a build.
    const auto [key, data] = kept();
    px::NavMeshData other;
    std::string error;
    ASSERT_TRUE(px::buildNavMeshData({{{0, 0, 0}, {}, {3, 0.5f, 3}, true}}, px::NavBuildSettings{}, other, error)) << error;
    px::NavMeshCache(file).store(key, other);
    loadYard(file);
    EXPECT_FALSE(same(probe(), built));
}

// Any change to what the mesh is built from gives another key, so a kept mesh is never used for it.
TEST(NavMeshCacheKey, EveryInputOfTheBuildChangesTheKey) {
    const std::vector<px::NavBox> boxes = {{{0, -0.5f, 0}, {}, {10, 0.5f, 10}, true}, {{2, 1, 0}, {}, {1, 1, 1}, false}};
    const px::NavBuildSettings settings;
    const std::uint64_t key = px::navMeshKey(boxes, settings);
    std::vector<std::function<void(std::vector<px::NavBox>&, px::NavBuildSettings&)>> changes = {
        [](auto& b, auto&) { b[1].centre.x += 0.001f; },
        [](auto& b, auto&) { b[1].rotation = px::Quat::axisAngle({0, 1, 0}, 0.1f); },
        [](auto& b, auto&) { b[0].halfExtents.z = 11; },
        [](auto& b, auto&) { b[1].walkable = true; },
        [](auto& b, auto&) { std::swap(b[0], b[1]); },
        [](auto& b, auto&) { b.pop_back(); },
        [](auto&, auto& s) { s.agentRadius = 0.5f; },
        [](auto&, auto& s) { s.cellSize = 0.25f; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        auto b = boxes;
        auto s = settings;
        changes[i](b, s);
        EXPECT_NE(px::navMeshKey(b, s), key) << "change " << i;
    }
    EXPECT_EQ(px::navMeshKey(boxes, settings), key);
}

// Meshes made earlier in the run come back when their geometry does, and only then: a wall switched
// off and on again gives each time the mesh of what stands.
TEST(NavMeshMadeInRun, AWallSwitchedOffAndOnGivesEachTimeTheMeshOfWhatStands) {
    test::resetEngine();
    test::loadSceneText(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": {"NavMeshSource": {}}},
        {"name": "Wall", "position": [0, 1, 0], "components": {"NavMeshSource": {"walkable": false, "size": [8, 2, 1]}}}]})",
                        "navcache-wall");
    px::GameObject* wall = px::scene().findPath("Wall");
    const std::vector<px::Vec3> around = px::navigation().findPath({0, 0, -5}, {0, 0, 5});
    ASSERT_GE(around.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        wall->setActive(false);
        test::step();
        EXPECT_EQ(px::navigation().findPath({0, 0, -5}, {0, 0, 5}).size(), 2u) << "straight through, time " << i;
        wall->setActive(true);
        test::step();
        EXPECT_TRUE(same(px::navigation().findPath({0, 0, -5}, {0, 0, 5}), around)) << "round the wall again, time " << i;
    }
    test::resetEngine();
}

// The level as the game starts it: its first frames (the layout's walls come in) and its paths are the
// same whether the mesh at load was built or read back.
TEST(NavMeshCacheLevel, TheLevelPlaysOnAKeptMeshAsOnABuiltOne) {
    const std::string file = test::tempDir("navcache-level") + "/navmesh.cache";
    auto start = [&](const std::string& cache) {
        test::resetEngine();
        px::navigation().setCacheFile(cache);
        std::string error;
        EXPECT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
        test::step(30);
        std::vector<px::Vec3> seen;
        for (float x = -14; x <= 14; x += 7)
            for (float z = -30; z <= 50; z += 10)
                for (const px::Vec3& corner : px::navigation().findPath({x, 0, z}, {-x * 0.5f, 0, 40 - z})) seen.push_back(corner);
        return seen;
    };
    const std::vector<px::Vec3> built = start("");
    ASSERT_GT(built.size(), 40u);
    EXPECT_TRUE(same(start(file), built));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(same(start(file), built));
    test::resetEngine();
}

TEST_F(NavMeshCacheFile, ADamagedOrForeignFileIsReportedAndBuiltAgain) {
    // Named variables, not a structured binding: the lambdas below capture them.
    const auto keptMesh = kept();
    const std::uint64_t key = keptMesh.first;
    const px::NavMeshData& data = keptMesh.second;
    auto withMesh = [&, key = key](auto change) {
        return [=, &key](const std::string& path) {
            px::NavMeshData d = data;
            change(d);
            px::NavMeshCache(path).store(key, d);
        };
    };
    auto bytesOf = [&](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
        const char* line;  // what the log says is wrong
        bool error;        // damage is an error; an outdated file only an info line
    };
    const std::vector<Case> cases = {
        {"empty file", [](const std::string& p) { test::writeFile(p, ""); }, "shorter than its header", true},
        {"not ours", [](const std::string& p) { test::writeFile(p, std::string(64, 'x')); }, "not a navigation mesh file", true},
        {"cut short",
         [&](const std::string& p) {
             std::string b = bytesOf(p);
             test::writeFile(p, b.substr(0, b.size() - 100));
         },
         "shorter than the", true},
        {"a flipped byte",
         [&](const std::string& p) {
             std::string b = bytesOf(p);
             b[b.size() / 2] ^= 0x10;
             test::writeFile(p, b);
         },
         "the checksum does not match", true},
        {"bytes appended", [&](const std::string& p) { test::writeFile(p, bytesOf(p) + "junk"); }, "longer than its header gives", true},
        {"another mesh format", withMesh([](px::NavMeshData& d) { d[4] = 99; }), "Detour mesh version", true},
        {"a polygon corner past the vertices",
         withMesh([](px::NavMeshData& d) {
             dtMeshHeader h;
             std::memcpy(&h, d.data(), sizeof h);
             const std::size_t polys = dtAlign4(sizeof(dtMeshHeader)) + dtAlign4(12 * std::size_t(h.vertCount));
             const unsigned short far = 60000;
             std::memcpy(d.data() + polys + offsetof(dtPoly, verts), &far, sizeof far);
         }),
         "points outside the mesh", true},
        {"a size that does not match its counts",
         withMesh([](px::NavMeshData& d) {
             dtMeshHeader h;
             std::memcpy(&h, d.data(), sizeof h);
             h.detailTriCount += 1;
             std::memcpy(d.data(), &h, sizeof h);
         }),
         "its size does not match its mesh header", true},
        {"made for other geometry",
         [&](const std::string& p) { px::NavMeshCache(p).store(key ^ 1, data); }, "was made for other navigation geometry", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadYard(file);
        c.write(file);
        px::LogCapture log;
        loadYard(file);
        EXPECT_TRUE(same(probe(), built)) << "built again, the same mesh";
        const px::LogLevel level = c.error ? px::LogLevel::Error : px::LogLevel::Info;
        EXPECT_EQ(log.count(level, file), 1) << (log.lines().empty() ? "" : log.lines().back().text);
        EXPECT_EQ(log.count(level, c.line), 1);
        EXPECT_EQ(log.count(level, "building it again"), 1);
        // The file now holds the sound mesh again.
        px::NavMeshData again;
        EXPECT_TRUE(px::NavMeshCache(file).load(key, again));
        EXPECT_EQ(again, data);
    }
}

}  // namespace
