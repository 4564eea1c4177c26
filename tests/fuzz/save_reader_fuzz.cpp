// Feeds arbitrary bytes to the save-file reader. It must never crash, read out of bounds or allocate
// without bound; whatever it accepts must write out and read back to the same record.
//
// Run with the save fixtures as seeds, from a scratch copy (libFuzzer adds its finds to the first folder):
//   cp -r tests/fixtures/saves /tmp/save-corpus && build/fuzz/save_reader_fuzz -max_total_time=120 /tmp/save-corpus
// The reader gets coverage feedback only when the game library is built with -fsanitize=fuzzer-no-link too.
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
