// Feeds arbitrary bytes to the save-file reader. It must never crash, read out of bounds or allocate
// without bound; whatever it accepts must write out and read back to the same record.
//
// scripts/fuzz SECONDS save_reader_fuzz runs it on a scratch copy of the save fixtures.
#include "game/level/SaveFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace phalanx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = decodeSaveData(std::span<const std::uint8_t>(data, size));
    if (!decoded.data) {
        if (decoded.error.empty()) std::abort();
        return 0;
    }
    const auto again = decodeSaveData(encodeSaveData(*decoded.data));
    if (!again.data || !again.missing.empty() || !progress::identical(*again.data, *decoded.data)) std::abort();
    return 0;
}
