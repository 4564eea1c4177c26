#pragma once
// The binary object-stream format of the save file (MS-NRBF): a header record, library records, one
// class record that carries its member names and types, the member values, and a message-end record.
//
// The writer produces exactly that sequence for one class whose members are all primitives. The reader
// decodes by structure rather than by fixed offsets, so a stream from another writer of the same format
// (another library name, another member order, extra members) reads too. It is written for hostile
// input: every length and count is checked against the bytes left and against fixed caps before
// anything is allocated, and every failure comes back as a message naming the byte offset and the fault.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// Caps on what a stream may declare; the save record needs far less.
inline constexpr std::size_t kMaxStringBytes = 1024;
inline constexpr std::int32_t kMaxMembers = 256;
inline constexpr std::size_t kMaxLibraries = 16;

// A readable name of a record, binary or primitive type for messages ("Int32", "record type 7").
std::string recordTypeName(std::uint8_t type);
std::string binaryTypeName(BinaryType type);
std::string primitiveTypeName(PrimitiveType type);

// One member of a class record with its value. Primitive values are kept as their little-endian bits;
// a member of another kind (a string or an object) keeps only its type, since the game stores none.
struct Member {
    std::string name;
    BinaryType binaryType = BinaryType::Primitive;
    PrimitiveType primitiveType = PrimitiveType::Int32;  // for Primitive members
    std::uint64_t bits = 0;

    // "Int32", "String", "Class" ...: what a message says this member is.
    std::string typeName() const;
};

struct ClassRecord {
    std::string className;
    // The library that declares the class; empty for a system class (record type 4).
    std::string libraryName;
    std::int32_t objectId = 1;
    std::vector<Member> members;
};

// A complete stream holding the given record as a class with members and types (record type 5) in
// library 2. Every member must be a primitive of fixed size.
std::vector<std::uint8_t> writeStream(const ClassRecord& record);

struct ReadResult {
    std::optional<ClassRecord> record;
    // Set when record is empty: where and what is wrong, e.g. "truncated at byte 40 (member name 3)".
    std::string error;
    // Bytes after the message-end record, left unread.
    std::size_t trailingBytes = 0;
};

// Reads a stream holding one class object with inline member values. The stream ends with its
// message-end record; whatever follows is not part of it and is left unread, as the format's other
// readers do.
ReadResult readStream(std::span<const std::uint8_t> bytes);

// Text from a stream made safe to quote in a log line: control and non-ASCII bytes escaped, shortened.
std::string printable(std::string_view text);

}  // namespace nrbf
