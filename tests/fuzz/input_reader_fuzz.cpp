// Feeds arbitrary bytes to the reader of pointer-event files (--input). What it cannot read it must
// refuse with a message naming the file, never crash, overflow the stack or hang; what it accepts must
// write out as --record lines and read back to the same events.
// scripts/fuzz SECONDS input_reader_fuzz runs it on a scratch copy of the input fixtures.
#include "platform/content/LoadContext.h"
#include "platform/core/Input.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

bool sameEvent(const px::InputScript::Entry& a, const px::InputScript::Entry& b) {
    return a.frame == b.frame && a.event.type == b.event.type && a.event.pointerId == b.event.pointerId &&
           std::memcmp(&a.event.position, &b.event.position, sizeof a.event.position) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    px::InputScript script;
    try {
        script = px::InputScript::read(in, "fuzz.jsonl");
    } catch (const px::ContentError& e) {
        if (std::string(e.what()).rfind("fuzz.jsonl", 0) != 0) std::abort();
        return 0;
    }
    std::string written;
    for (const auto& entry : script.entries) written += px::InputScript::line(entry.frame, entry.event) + "\n";
    std::istringstream back(written);
    const px::InputScript again = px::InputScript::read(back, "written.jsonl");
    if (again.entries.size() != script.entries.size()) std::abort();
    for (std::size_t i = 0; i < script.entries.size(); ++i)
        if (!sameEvent(again.entries[i], script.entries[i])) std::abort();
    return 0;
}
