/*
 * Converts between a byte stream in .NET's binary serialisation format and one class record whose
 * member values are kept as raw bits. Reading runs front to back through a shared cursor: header,
 * library records, class record with its member list, values, end record. The helpers report
 * problems through the cursor instead of returning them, and readStream turns its state into the
 * result at the end. Writing emits the same sequence with a single library record. The naming
 * functions supply the wording for error texts.
 */
#include "game/level/Nrbf.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>

namespace nrbf {

namespace {

// Size in bytes of a primitive value, or 0 for the kinds whose size varies (Char, Decimal) or that
// are not values of a member (Null, String).
std::size_t primitiveSize(PrimitiveType type) {
    // readValues takes 0 as a refusal, while writeStream passes the result straight on as its byte
    // count, so a width changed here changes both directions.
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 0;
    }
}

// Codes run from 1 to 18 with a hole at 4. Passing only means that the code exists: Null (17) and
// String (18) pass here, yet primitiveSize gives them 0 and readValues refuses them.
bool knownPrimitive(std::uint8_t type) { return type >= 1 && type <= 18 && type != 4; }

// Reads little-endian values from the stream, remembering the first failure with its offset. After a
// failure every read returns zero or empty, so a decoder can read a whole record and check once.
class Cursor {
public:
    // The bytes are viewed, not owned, so they must outlive the cursor. Strings are copied out and
    // do not depend on them afterwards.
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The error text doubles as the failure flag. This works because fail() stores a text
    // beginning with "at byte", which is never empty.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t offset() const { return at_; }
    // Cannot wrap below zero: at_ advances only after need() has confirmed that the bytes are
    // there.
    std::size_t left() const { return bytes_.size() - at_; }

    // A second failure is dropped, so the message names the cause and not its consequences.
    // Callers pass the offset where the faulty item began, which may lie before the current
    // position.
    void fail(std::size_t at, std::string_view problem) {
        if (ok()) error_ = fmt::format("at byte {}: {}", at, problem);
    }

    std::uint8_t u8(std::string_view what) { return static_cast<std::uint8_t>(fixed(1, what)); }
    // The value is narrowed to 32 bits before it becomes signed, so the top bit acts as the sign:
    // FE FF FF FF gives -2.
    std::int32_t i32(std::string_view what) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(fixed(4, what))); }

    // The size must be at most 8, or the shift would leave the 64-bit value. With size 2, the
    // bytes 2C 01 give 0x2C + (0x01 << 8) = 300. On short input nothing is consumed.
    std::uint64_t fixed(std::size_t size, std::string_view what) {
        if (!need(size, what)) return 0;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t(bytes_[at_ + i]) << (8 * i);
        at_ += size;
        return value;
    }

    // A length-prefixed string: its byte length in 7-bit groups, low group first, then the bytes.
    std::string string(std::string_view what) {
        const std::size_t start = at_;
        std::uint32_t length = 0;
        for (int group = 0;; ++group) {
            // A failed read returns 0, which would look like a valid last group, so ok() is tested
            // before the byte is used.
            const std::uint8_t b = u8(what);
            if (!ok()) return {};
            // Four groups fill 28 bits, which leaves three for the fifth. The bound also rejects a
            // set continuation bit there, so the loop ends by the fifth byte and the shift never
            // exceeds 28.
            if (group == 4 && b > 0x07) {
                fail(start, fmt::format("the length of {} does not fit in 31 bits", what));
                return {};
            }
            // For the bytes AC 02 the first group gives 0x2C = 44 and the second 2 << 7 = 256,
            // together 300.
            length |= std::uint32_t(b & 0x7f) << (7 * group);
            if ((b & 0x80) == 0) break;
        }
        // Tested before need(), so an oversized claim is reported as such even when the file is
        // also too short, and before any text is allocated.
        if (length > kMaxStringBytes) {
            fail(start, fmt::format("{} claims {} bytes; at most {} are allowed", what, length, kMaxStringBytes));
            return {};
        }
        if (!need(length, what)) return {};
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        return text;
    }

private:
    // Compares with left() instead of adding size to at_, so a huge size cannot overflow the sum.
    bool need(std::size_t size, std::string_view what) {
        if (!ok()) return false;
        if (left() < size) {
            fail(at_, fmt::format("the file ends in {} ({} bytes needed, {} left)", what, size, left()));
            return false;
        }
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::string error_;
};

class Writer {
public:
    void u8(std::uint8_t v) { out.push_back(v); }
    void i32(std::int32_t v) { fixed(static_cast<std::uint32_t>(v), 4); }
    // Mirrors Cursor::fixed, low byte first. Just the low size bytes of the value are written, and
    // a size of 0 writes nothing.
    void fixed(std::uint64_t v, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void string(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        // Length 300 becomes AC (its low seven bits, 2C, plus the continuation bit) and then 300
        // >> 7 = 02. An empty text skips the loop and is written as a single zero byte.
        while (length >= 0x80) {
            out.push_back(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), text.begin(), text.end());
    }
    std::vector<std::uint8_t> out;
};

// Kept only while readStream runs, to turn the library id at the end of a class record into a
// name.
struct Library {
    std::int32_t id;
    std::string name;
};

// Written both in the library record and at the end of the class record. The two must agree,
// because readStream looks one up by the other.
constexpr std::int32_t kLibraryId = 2;

// Returns the id of the root object that the header names.
std::int32_t readHeader(Cursor& in) {
    const std::size_t start = in.offset();
    const auto type = in.u8("the header record");
    if (in.ok() && type != std::uint8_t(RecordType::SerializedStreamHeader)) {
        in.fail(start, fmt::format("the stream starts with {}, not a serialisation header", recordTypeName(type)));
        return 0;
    }
    const auto rootId = in.i32("the header's root id");
    // Read only to move past it; the value is dropped.
    in.i32("the header's header id");
    const std::size_t versionAt = in.offset();
    const auto major = in.i32("the header's major version");
    const auto minor = in.i32("the header's minor version");
    if (in.ok() && (major != 1 || minor != 0)) in.fail(versionAt, fmt::format("format version {}.{}; only 1.0 is read", major, minor));
    return rootId;
}

void readLibrary(Cursor& in, std::vector<Library>& libraries) {
    const std::size_t start = in.offset();
    const auto id = in.i32("a library id");
    auto name = in.string("a library name");
    if (!in.ok()) return;
    // Checked once the whole record has been read, but reported at its start. The limit also keeps
    // the linear search for duplicate ids short.
    if (libraries.size() >= kMaxLibraries) return in.fail(start, fmt::format("more than {} library records", kMaxLibraries));
    if (std::any_of(libraries.begin(), libraries.end(), [&](const Library& l) { return l.id == id; }))
        return in.fail(start, fmt::format("library id {} is declared twice", id));
    libraries.push_back({id, std::move(name)});
}

// The member list of a class record: names, binary types, and the extra type information that
// some binary types carry (a primitive type, a class name and library).
void readMemberTypes(Cursor& in, ClassRecord& record) {
    const std::size_t countAt = in.offset();
    const auto count = in.i32("the member count");
    if (!in.ok()) return;
    if (count < 0 || count > kMaxMembers) return in.fail(countAt, fmt::format("member count {} (at most {} allowed)", count, kMaxMembers));
    // Each member takes at least two bytes (an empty name and a binary type), so a count that the
    // bytes left cannot hold is refused before anything is reserved for it.
    if (std::size_t(count) * 2 > in.left()) return in.fail(countAt, fmt::format("member count {} is more than the file can hold", count));

    record.members.resize(std::size_t(count));
    // The stream stores the member list by column: all names, then all binary types, then the
    // extra information. The three loops follow that order and cannot be merged into one.
    for (std::int32_t i = 0; i < count && in.ok(); ++i) {
        const std::size_t at = in.offset();
        auto name = in.string(fmt::format("the name of member {}", i + 1));
        if (!in.ok()) return;
        // Compares with the earlier names only. The work grows with the square of the count, which
        // kMaxMembers bounds.
        for (std::int32_t j = 0; j < i; ++j) {
            if (record.members[std::size_t(j)].name == name)
                return in.fail(at, fmt::format("member '{}' appears twice", printable(name)));
        }
        record.members[std::size_t(i)].name = std::move(name);
    }
    for (auto& member : record.members) {
        const std::size_t at = in.offset();
        const auto type = in.u8(fmt::format("the binary type of member '{}'", printable(member.name)));
        if (!in.ok()) return;
        // Tested before the cast, so the switch below and readValues work with binary types that
        // exist.
        if (type > std::uint8_t(BinaryType::PrimitiveArray))
            return in.fail(at, fmt::format("member '{}' has binary type {}, which does not exist", printable(member.name), type));
        member.binaryType = BinaryType(type);
    }
    for (auto& member : record.members) {
        const std::size_t at = in.offset();
        switch (member.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
            const auto type = in.u8(fmt::format("the primitive type of member '{}'", printable(member.name)));
            if (in.ok() && !knownPrimitive(type))
                return in.fail(at, fmt::format("member '{}' has primitive type {}, which does not exist", printable(member.name), type));
            member.primitiveType = PrimitiveType(type);
            break;
        }
        // Class names and library ids are read just to reach the next member's information. A
        // member of such a type is refused later, in readValues.
        case BinaryType::SystemClass: in.string(fmt::format("the class name of member '{}'", printable(member.name))); break;
        case BinaryType::Class: {
            in.string(fmt::format("the class name of member '{}'", printable(member.name)));
            in.i32(fmt::format("the library id of member '{}'", printable(member.name)));
            break;
        }
        default: break;
        }
        if (!in.ok()) return;
    }
}

// A member value that is not a primitive: the game's record has none, but another writer may add a
// string or a null; anything that points at further objects is refused.
void skipObjectValue(Cursor& in, const Member& member) {
    const std::size_t at = in.offset();
    const auto type = in.u8(fmt::format("the value of member '{}'", printable(member.name)));
    if (!in.ok()) return;
    switch (RecordType(type)) {
    case RecordType::ObjectNull: return;
    // The id and the text are consumed so that the next value starts at the right byte, but
    // neither is stored. The member stays in the record with its bits untouched.
    case RecordType::BinaryObjectString:
        in.i32(fmt::format("the object id of member '{}'", printable(member.name)));
        in.string(fmt::format("the text of member '{}'", printable(member.name)));
        return;
    default:
        in.fail(at, fmt::format("member '{}' holds {}; only primitives, strings and nulls are read",
                                printable(member.name), recordTypeName(type)));
    }
}

void readValues(Cursor& in, ClassRecord& record) {
    for (auto& member : record.members) {
        const std::size_t at = in.offset();
        if (member.binaryType == BinaryType::Primitive) {
            const std::size_t size = primitiveSize(member.primitiveType);
            // Char, Decimal, Null and String get this far because knownPrimitive accepts them.
            // Without a fixed width the start of the next value would be unknown, so reading
            // stops.
            if (size == 0)
                return in.fail(at, fmt::format("member '{}' is stored as {}, which this reader does not read",
                                               printable(member.name), primitiveTypeName(member.primitiveType)));
            // Holds the bit pattern, zero-extended and not converted: a Single of 1.0 is
            // 0x3F800000 and an Int32 of -1 is 0xFFFFFFFF. Its meaning depends on primitiveType.
            member.bits = in.fixed(size, fmt::format("the value of member '{}'", printable(member.name)));
        } else if (member.binaryType == BinaryType::String || member.binaryType == BinaryType::Object) {
            skipObjectValue(in, member);
        } else {
            return in.fail(at, fmt::format("member '{}' is stored as {}; only primitives, strings and nulls are read",
                                           printable(member.name), binaryTypeName(member.binaryType)));
        }
        if (!in.ok()) return;
    }
}

}  // namespace

std::string recordTypeName(std::uint8_t type) {
    // The position in the table is the record code, so the order must not change. Its 18 entries
    // cover 0 to 17; 21 and 22 are handled apart, and 18 comes out as unknown.
    static constexpr const char* names[] = {"SerializedStreamHeader", "ClassWithId", "SystemClassWithMembers",
                                            "ClassWithMembers", "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes",
                                            "BinaryObjectString", "BinaryArray", "MemberPrimitiveTyped", "MemberReference",
                                            "ObjectNull", "MessageEnd", "BinaryLibrary", "ObjectNullMultiple256",
                                            "ObjectNullMultiple", "ArraySinglePrimitive", "ArraySingleObject",
                                            "ArraySingleString"};
    if (type < std::size(names)) return fmt::format("record type {} ({})", type, names[type]);
    if (type == 21) return "record type 21 (MethodCall)";
    if (type == 22) return "record type 22 (MethodReturn)";
    return fmt::format("record type {} (unknown)", type);
}

std::string binaryTypeName(BinaryType type) {
    static constexpr const char* names[] = {"Primitive", "String", "Object", "SystemClass", "Class", "ObjectArray", "StringArray", "PrimitiveArray"};
    const auto index = std::size_t(type);
    return index < std::size(names) ? names[index] : fmt::format("binary type {}", index);
}

std::string primitiveTypeName(PrimitiveType type) {
    static constexpr const char* names[] = {"?", "Boolean", "Byte", "Char", "?", "Decimal", "Double", "Int16", "Int32", "Int64",
                                            "SByte", "Single", "TimeSpan", "DateTime", "UInt16", "UInt32", "UInt64", "Null", "String"};
    const auto index = std::size_t(type);
    // The bounds test comes first, so the narrowing to a byte loses nothing. knownPrimitive then
    // keeps the "?" fillers at 0 and 4 from being returned.
    return index < std::size(names) && knownPrimitive(std::uint8_t(index)) ? names[index] : fmt::format("primitive type {}", index);
}

std::string Member::typeName() const {
    if (binaryType == BinaryType::Primitive) return primitiveTypeName(primitiveType);
    if (binaryType == BinaryType::PrimitiveArray) return primitiveTypeName(primitiveType) + " array";
    return binaryTypeName(binaryType);
}

std::string printable(std::string_view text) {
    // Counts input bytes, not output characters. An escaped byte takes four characters (a line
    // feed becomes \x0a), so the result can reach 64 * 4 + 3 = 259.
    constexpr std::size_t kShown = 64;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The quote is escaped because messages put names in single quotes, and the backslash so
        // that a real one cannot be mistaken for an escape.
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '\'') out += char(c);
        else out += fmt::format("\\x{:02x}", c);
    }
    if (text.size() > kShown) out += "...";
    return out;
}

// Expects members that are primitives of fixed width: each gets one primitive type byte and
// primitiveSize bytes of value, with no string or class data.
std::vector<std::uint8_t> writeStream(const ClassRecord& record) {
    Writer out;
    out.u8(std::uint8_t(RecordType::SerializedStreamHeader));
    // The class record below repeats this id; readStream refuses a stream in which the two differ.
    out.i32(record.objectId);  // root object
    out.i32(-1);               // header id
    out.i32(1);                // major version
    out.i32(0);                // minor version

    out.u8(std::uint8_t(RecordType::BinaryLibrary));
    out.i32(kLibraryId);
    out.string(record.libraryName);

    out.u8(std::uint8_t(RecordType::ClassWithMembersAndTypes));
    out.i32(record.objectId);
    out.string(record.className);
    out.i32(static_cast<std::int32_t>(record.members.size()));
    for (const auto& m : record.members) out.string(m.name);
    for (const auto& m : record.members) out.u8(std::uint8_t(m.binaryType));
    for (const auto& m : record.members) out.u8(std::uint8_t(m.primitiveType));
    out.i32(kLibraryId);

    for (const auto& m : record.members) out.fixed(m.bits, primitiveSize(m.primitiveType));

    out.u8(std::uint8_t(RecordType::MessageEnd));
    // The buffer is a member of a local object, which a plain return would copy, so it is moved
    // explicitly.
    return std::move(out.out);
}

ReadResult readStream(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {std::nullopt, "the file is empty"};
    Cursor in(bytes);

    const std::int32_t rootId = readHeader(in);

    // Library records may precede the class record; the class names its library by id.
    std::vector<Library> libraries;
    ClassRecord record;
    std::uint8_t classType = 0;
    while (in.ok()) {
        const std::size_t at = in.offset();
        const auto type = in.u8("the record after the header");
        if (!in.ok()) break;
        if (type == std::uint8_t(RecordType::BinaryLibrary)) {
            readLibrary(in, libraries);
            continue;
        }
        if (type != std::uint8_t(RecordType::ClassWithMembersAndTypes) && type != std::uint8_t(RecordType::SystemClassWithMembersAndTypes))
            in.fail(at, fmt::format("{} where a class record with member types was expected", recordTypeName(type)));
        // Remembered because the two accepted kinds end differently: only ClassWithMembersAndTypes
        // carries a library id. After a failure the loop is left here too, and the reads below do
        // nothing.
        classType = type;
        break;
    }

    const std::size_t classAt = in.offset();
    record.objectId = in.i32("the object id");
    record.className = in.string("the class name");
    readMemberTypes(in, record);
    // The library id follows the member types, so it can be read only after readMemberTypes. For a
    // system class the library name stays as it was initialised.
    if (classType == std::uint8_t(RecordType::ClassWithMembersAndTypes)) {
        const std::size_t libraryAt = in.offset();
        const auto libraryId = in.i32("the class's library id");
        if (in.ok()) {
            auto library = std::find_if(libraries.begin(), libraries.end(), [&](const Library& l) { return l.id == libraryId; });
            if (library == libraries.end()) in.fail(libraryAt, fmt::format("the class names library {}, which no library record declares", libraryId));
            else record.libraryName = library->name;
        }
    }
    if (in.ok() && record.objectId != rootId)
        in.fail(classAt, fmt::format("the class record is object {} but the header names object {} as the root", record.objectId, rootId));

    readValues(in, record);

    const std::size_t endAt = in.offset();
    const auto end = in.u8("the message-end record");
    if (in.ok() && end != std::uint8_t(RecordType::MessageEnd))
        in.fail(endAt, fmt::format("{} after the class record; only the message-end record may follow it", recordTypeName(end)));

    // The one place where a failure reaches the caller. A partly filled record is dropped, so a
    // result holds either a complete record or an error.
    if (!in.ok()) return {std::nullopt, in.error()};
    // Bytes after the end record are not an error; their number is handed back for the caller to
    // judge.
    return {std::move(record), {}, in.left()};
}

}  // namespace nrbf
