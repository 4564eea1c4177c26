/*
 * Points storage at an emptied temporary folder, then loads the level scene and reports failure
 * through the benchmark's state.
 */
#include "support/Level.h"

#include "platform/content/Resources.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"

#include <filesystem>

namespace bench {

bool loadLevel(benchmark::State& state, const std::string& tag) {
    static int run = 0;
    const auto dir = std::filesystem::temp_directory_path() / ("phalanx-bench-" + tag + "-" + std::to_string(++run));
    // The run number restarts with each process, so an earlier one may have left a folder of this
    // name.
    std::filesystem::remove_all(dir);
    px::storage().setDataDir(dir.string());
    px::log().setConsole(false);
    std::string error;
    if (!px::scene().load(px::resources().file("scenes/level"), &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

}  // namespace bench
