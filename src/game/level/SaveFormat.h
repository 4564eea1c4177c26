#pragma once
// The save file's contents: a SaveData record as one object stream of class "SaveData" with its 32
// members in declaration order (int as Int32, float as Single, bool as Boolean).
#include "game/level/SaveData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace phalanx {

// The library name this game writes into the stream's library record. Readers ignore it.
inline constexpr const char* kSaveLibraryName = "Phalanx.Game";

std::vector<std::uint8_t> encodeSaveData(const SaveData& data);

struct SaveDecodeResult {
    std::optional<SaveData> data;
    // Set when data is empty: what is wrong with the stream.
    std::string error;
    // Members of the record that the stream does not hold; they keep their fresh-start values.
    std::vector<std::string> missing;
    // Bytes after the end of the stream, ignored.
    std::size_t trailingBytes = 0;
};

// Decodes a stream by its structure: any library name, members in any order and taken by name, extra
// members ignored, missing members left at their fresh-start values, bytes after the stream's end
// ignored. The class must be "SaveData"
// (a namespace before it is allowed), and each known member must have its own type.
SaveDecodeResult decodeSaveData(std::span<const std::uint8_t> bytes);

// The record as JSON text, the 32 members by name in declaration order, each value written as the
// scene dump writes it (floats as the shortest decimal that reads back to the same float).
std::string saveDataToJson(const SaveData& data);

}  // namespace phalanx
