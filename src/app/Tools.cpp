/*
 * Implements the small command-line tools that work without a game session. Those that use the
 * save or the event queue first point storage at the chosen data folder, since their paths depend
 * on it. Results go to standard output, and the return value is the process's exit status, 0 or 1.
 */
#include "app/Tools.h"

#include "game/level/SaveData.h"
#include "game/level/SaveFormat.h"
#include "game/level/SaveSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/Wav.h"
#include "platform/services/Analytics.h"
#include "platform/services/Storage.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace app {

namespace {
void useDataDir(const Options& o) {
    if (!o.dataDir.empty()) px::storage().setDataDir(o.dataDir);
}
}  // namespace

int saveShow(const Options& o) {
    useDataDir(o);
    // Tested before loading, so that a missing file gets its own message here.
    if (!px::Storage::exists(phalanx::SaveSystem::path())) {
        std::cerr << "phalanx: no save file at " << phalanx::SaveSystem::path() << "\n";
        return 1;
    }
    auto data = phalanx::SaveSystem::Load();
    if (!data) {
        // Load has logged what is wrong with the file.
        return 1;
    }
    std::cout << phalanx::saveDataToJson(*data) << "\n";
    return 0;
}

int saveReset(const Options& o) {
    useDataDir(o);
    return phalanx::SaveSystem::DeleteSave() ? 0 : 1;
}

int listEvents(const Options& o) {
    useDataDir(o);
    // The queue's own error line says why it cannot be opened.
    if (!px::analytics().queueOpen()) return 1;
    for (const auto& line : px::analytics().queuedEventLines()) std::cout << line << "\n";
    return 0;
}

int writeSounds(const std::string& folder) {
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, opening the first file in
    // it fails below.
    std::filesystem::create_directories(folder, ec);
    for (const px::SoundInfo& sound : px::soundCatalogue()) {
        const std::string file = folder + "/" + std::string(sound.name) + ".wav";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << px::wavBytes(px::synth::toPcm16(px::renderSound(sound)), px::synth::kSampleRate);
        // A stream that failed to open stays failed through the write, so one test covers both.
        // The first failure ends the loop; files already written stay.
        if (!out) {
            std::cerr << "phalanx: cannot write " << file << "\n";
            return 1;
        }
        std::cout << file << "\n";
    }
    return 0;
}

}  // namespace app
