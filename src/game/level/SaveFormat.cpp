#include "game/level/SaveFormat.h"

#include "game/level/Nrbf.h"

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

constexpr nrbf::PrimitiveType primitiveOf(int) { return nrbf::PrimitiveType::Int32; }
constexpr nrbf::PrimitiveType primitiveOf(float) { return nrbf::PrimitiveType::Single; }
constexpr nrbf::PrimitiveType primitiveOf(bool) { return nrbf::PrimitiveType::Boolean; }

std::uint64_t bitsOf(int v) { return std::bit_cast<std::uint32_t>(v); }
std::uint64_t bitsOf(float v) { return std::bit_cast<std::uint32_t>(v); }
std::uint64_t bitsOf(bool v) { return v ? 1 : 0; }

void assign(int& to, std::uint64_t bits) { to = std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
void assign(float& to, std::uint64_t bits) { to = std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
// Any byte other than 0 reads as true, as the format's other readers do.
void assign(bool& to, std::uint64_t bits) { to = bits != 0; }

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
    SaveData data;
    progress::forEachMember(data, [&](const char* name, auto& value) {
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
    if (result.error.empty()) result.data = data;
    else result.missing.clear();
    return result;
}

namespace {

// A float as the shortest decimal that reads back to the same float, so 0.1f shows as 0.1.
nlohmann::ordered_json floatJson(float value) {
    const std::string text = fmt::format("{}", value);
    if (!std::isfinite(value)) return text;
    double shortest = 0;
    std::from_chars(text.data(), text.data() + text.size(), shortest);
    return shortest;
}
nlohmann::ordered_json valueJson(int value) { return value; }
nlohmann::ordered_json valueJson(bool value) { return value; }
nlohmann::ordered_json valueJson(float value) { return floatJson(value); }

}  // namespace

std::string saveDataToJson(const SaveData& data) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    progress::forEachMember(data, [&](const char* name, const auto& value) { json[name] = valueJson(value); });
    return json.dump(2);
}
