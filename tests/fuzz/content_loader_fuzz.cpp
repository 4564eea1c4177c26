// Feeds arbitrary bytes to the content loader: as a scene file when they mention "objects", else as a
// template file, built into a fresh engine with every component type registered (the built objects
// wake as at a level's load). Broken content must be refused with a message and leave nothing behind;
// nothing may crash, overflow the stack, read out of bounds or hang.
// scripts/fuzz SECONDS content_loader_fuzz runs it on a scratch copy of the fixture scenes and the templates.
#include "game/Registration.h"
#include "platform/content/Registry.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineComponents.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A scratch folder: an assets folder that links to the real content beside the fuzzed file (so that
// the input can name real templates, clips and sprites, and nothing is ever written into them), the
// scene file and a data folder for whatever the game saves.
struct Workspace {
    fs::path dir, assets, scene, fuzzed;

    Workspace() {
        char pattern[] = "/tmp/phalanx-fuzz-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        dir = pattern;
        assets = dir / "assets";
        fs::create_directories(assets / "fuzz");
        for (const auto& entry : fs::directory_iterator(px::Resources().root()))
            fs::create_symlink(entry.path(), assets / entry.path().filename());
        scene = dir / "scene.json";
        fuzzed = assets / "fuzz" / "Input.json";
        px::storage().setDataDir((dir / "data").string());
        px::log().setConsole(false);
    }
    // remove_all takes the links away, not what they point at.
    ~Workspace() { fs::remove_all(dir); }
};

void write(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Workspace workspace;
    const bool isScene = std::string_view(reinterpret_cast<const char*>(data), size).find("\"objects\"") != std::string_view::npos;
    write(isScene ? workspace.scene : workspace.fuzzed, data, size);

    px::Engine engine;
    px::registerEngineComponents(engine.registry());
    phalanx::registerGameComponents(engine.registry());
    engine.resources().setRoot(workspace.assets.string());
    if (isScene) {
        std::string error;
        if (!engine.scene().load(workspace.scene.string(), &error) && (error.empty() || engine.scene().objectCount() != 0))
            std::abort();
    } else {
        try {
            px::instantiate(px::Template("fuzz/Input"), {0, 0, 0}, {});
        } catch (const px::ContentError& e) {
            if (std::string(e.what()).empty() || engine.scene().objectCount() != 0) std::abort();
        }
    }
    return 0;
}
