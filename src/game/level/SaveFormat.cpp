/*
 * Converts a save record to and from the object stream, and to JSON for reading. All three walk
 * the shared field list with forEachMember, and overloads on int, float and bool choose each
 * member's stream type and bit conversion. Encoding fills a class record and leaves the bytes to
 * nrbf::writeStream; decoding lets nrbf::readStream parse first, then looks each member up by
 * name.
 */
#include "game/level/SaveFormat.h"

#include "game/level/Nrbf.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/Behaviour.h"  // completes the types FieldCodec.h refers to

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <bit>
#include <string_view>
#include <type_traits>

namespace phalanx {

namespace {

constexpr nrbf::PrimitiveType primitiveOf(int) { return nrbf::PrimitiveType::Int32; }
constexpr nrbf::PrimitiveType primitiveOf(float) { return nrbf::PrimitiveType::Single; }
constexpr nrbf::PrimitiveType primitiveOf(bool) { return nrbf::PrimitiveType::Boolean; }

// Going through the unsigned 32-bit pattern keeps the upper half zero for negative values: -1
// becomes 0x00000000FFFFFFFF, not 64 set bits.
std::uint64_t bitsOf(int v) { return std::bit_cast<std::uint32_t>(v); }
std::uint64_t bitsOf(float v) { return std::bit_cast<std::uint32_t>(v); }
std::uint64_t bitsOf(bool v) { return v ? 1 : 0; }

void assign(int& to, std::uint64_t bits) { to = std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
void assign(float& to, std::uint64_t bits) { to = std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
// Any byte other than 0 reads as true, as the format's other readers do.
void assign(bool& to, std::uint64_t bits) { to = bits != 0; }

// A longer name needs a dot right before the suffix: "Game.SaveData" passes, "OldSaveData" does
// not. The size test comes first so that the index cannot wrap below zero.
bool isSaveDataClass(std::string_view name) {
    constexpr std::string_view kClass = "SaveData";
    return name == kClass || (name.size() > kClass.size() && name.ends_with(kClass) && name[name.size() - kClass.size() - 1] == '.');
}

}  // namespace

std::vector<std::uint8_t> encodeSaveData(const SaveData& data) {
    nrbf::ClassRecord record;
    record.className = "SaveData";
    record.libraryName = kSaveLibraryName;
    record.members.reserve(progress::kMemberCount);
    progress::forEachMember(data, [&](const char* name, const auto& value) {
        record.members.push_back({name, nrbf::BinaryType::Primitive, primitiveOf(value), bitsOf(value)});
    });
    return nrbf::writeStream(record);
}

SaveDecodeResult decodeSaveData(std::span<const std::uint8_t> bytes) {
    auto read = nrbf::readStream(bytes);
    if (!read.record) return {std::nullopt, std::move(read.error), {}};
    const auto& record = *read.record;
    if (!isSaveDataClass(record.className))
        return {std::nullopt, fmt::format("the file holds an object of class '{}', not SaveData", nrbf::printable(record.className)), {}};

    SaveDecodeResult result;
    result.trailingBytes = read.trailingBytes;
    SaveData data;
    progress::forEachMember(data, [&](const char* name, auto& value) {
        // forEachMember cannot be stopped early, so after the first error the remaining visits do
        // nothing and that error is the one reported.
        if (!result.error.empty()) return;
        auto member = std::find_if(record.members.begin(), record.members.end(), [&](const nrbf::Member& m) { return m.name == name; });
        if (member == record.members.end()) {
            result.missing.push_back(name);
            return;
        }
        const auto expected = primitiveOf(value);
        if (member->binaryType != nrbf::BinaryType::Primitive || member->primitiveType != expected) {
            result.error = fmt::format("member '{}' is stored as {}, but it is {}", name, member->typeName(), nrbf::primitiveTypeName(expected));
            return;
        }
        assign(value, member->bits);
    });
    // The record is handed over only if no member failed, so a caller never gets a half-filled
    // one. On an error the missing list is dropped, since the walk was cut short.
    if (result.error.empty()) result.data = data;
    else result.missing.clear();
    return result;
}

std::string saveDataToJson(const SaveData& data) {
    // The same value codecs as the scene dump, so both show a member alike.
    px::Json json = px::Json::object();
    progress::forEachMember(data, [&](const char* name, const auto& value) {
        // The reference and const are stripped because the codec is chosen by the plain value
        // type.
        json[name] = px::FieldCodec<std::remove_cvref_t<decltype(value)>>::write(value);
    });
    return json.dump(2);
}

}  // namespace phalanx
