#pragma once
// A WAV file's bytes (16-bit PCM, mono) for samples at a given rate: how rendered sounds reach the
// mixer, and how they can be written out to listen to.
#include <cstdint>
#include <string>
#include <vector>

namespace px {

std::string wavBytes(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace px
