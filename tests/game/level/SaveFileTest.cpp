// The save file: what is written, what reads back, and what a damaged or foreign file does.
#include "game/level/Nrbf.h"
#include "game/level/SaveData.h"
#include "game/level/SaveFormat.h"
#include "game/level/SaveSystem.h"
#include "game/level/UserData.h"
#include "platform/content/Dump.h"
#include "platform/content/Registry.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"
#include "support/Engine.h"
#include "support/Run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

using namespace phalanx;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Tests read from this folder and copy a fixture over their own save file before loading it, so
// the originals stay as they are.
const fs::path kSaves = test::fixture("saves");

// Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that cannot
// be opened gives an empty vector, not an error, so comparing it with real content fails.
Bytes readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Truncation matters when the same save path is reused: a shorter fixture must not keep the tail
// of a longer one before it. The folder has to exist, as a stream does not create it.
void writeFile(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Each test gets an empty scene and its own empty data folder.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        folder = test::tempDir("save");
        px::storage().setDataDir(folder.string());
    }
    void TearDown() override {
        // Empties the scene before the data folder is taken away, so no progress object outlives
        // the folder it was loaded from.
        px::scene().clear();
        px::storage().setDataDir("");
        std::error_code ec;
        // Gives the owner full rights back first, because a test may have made the folder
        // read-only and its contents could then not be deleted. The error code overloads keep a
        // failed clean-up from throwing.
        fs::permissions(folder, fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
    }

    // Spelled out here instead of asked from SaveSystem, so a change to the file's name shows up
    // as failing tests.
    fs::path saveFile() const { return folder / "logs.olvro"; }

    // The progress object as a level scene has it; its start-up reads the save file.
    static UserData& addUserData() { return px::scene().createObject("UserData").addComponent<UserData>(); }
    // A progress object holding the given values.
    static UserData& userWith(const SaveData& values) {
        UserData& user = addUserData();
        // Copying has to follow the creation, whose start-up load would overwrite the values. That
        // load may also log a missing file, so tests that count lines open their LogCapture
        // afterwards.
        progress::copyMembers(values, user);
        return user;
    }

    fs::path folder;
};

// A record some levels into a game, with values that catch byte-order, type and member mix-ups:
// every member differs from its fresh-start value and from its neighbours.
SaveData progressed() {
    SaveData record;
    // Numbers go up by 37 from 100 in member order, giving 100, 137, 174 and so on, while flags
    // alternate from true without using up a number. Two swapped members of the same type
    // therefore differ, unless they are flags an even distance apart.
    int next = 100;
    bool flag = true;
    progress::forEachMember(record, [&](const char*, auto& value) {
        using T = std::remove_reference_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
            value = flag;
            flag = !flag;
        } else {
            value = static_cast<T>(next);
            next += 37;
        }
    });
    record.level = 57;  // above the last level: kept as stored
    // The extremes cover the full int range, sign included.
    record.appMetricaLevel = INT_MAX;
    record.bossIndex = INT_MIN;
    record.spearRank = -1;
    record.rankCost = 0.1f;
    // Negative zero equals 0.0f under ==, so only a comparison of the bits notices when its sign
    // is lost. The smallest denormal below likewise vanishes if something flushes tiny values to
    // zero.
    record.currentRankCost = -0.0f;
    record.rankFillProgress = std::numeric_limits<float>::denorm_min();
    // Four different bytes: read in the wrong byte order, the value would come back as 0x04030201.
    record.Chariot2rankTargetCost = 0x01020304;
    return record;
}

// Takes the names from the same walk over the members that the rest of the code uses, so the
// expected key order in the dump and JSON tests follows a new member by itself.
std::vector<std::string> memberNames() {
    std::vector<std::string> names;
    const SaveData fresh;
    progress::forEachMember(fresh, [&](const char* name, const auto&) { names.push_back(name); });
    return names;
}

TEST_F(SaveFileTest, SaveThenLoadGivesBackEveryMemberBitForBit) {
    SaveSystem::Save(userWith(progressed()));

    // Opened after the save, because userWith has already logged the missing file while creating
    // its object. From here on a good load must log nothing.
    px::LogCapture log;
    const auto loaded = SaveSystem::Load();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(progress::identical(*loaded, progressed())) << saveDataToJson(*loaded);
    EXPECT_TRUE(log.lines().empty());
    // A finished save must leave no temporary file behind, only the real one.
    EXPECT_FALSE(fs::exists(SaveSystem::temporaryPath()));

    EXPECT_TRUE(progress::identical(addUserData(), progressed()));
}

TEST_F(SaveFileTest, FreshStartRecordHasTheExactLayout) {
    const Bytes bytes = encodeSaveData(SaveData());
    // The golden file is written by a second, separate encoder (make_saves.py in the fixtures).
    EXPECT_EQ(bytes, readFile(kSaves / "fresh_start.olvro"));
    // Stops before the slices below, which count on the length. The tail adds up as 26 numbers of
    // 4 bytes plus 6 flags of 1 byte, which makes 110 value bytes.
    ASSERT_EQ(bytes.size(), 764u);

    // Integers are little-endian and names carry a length prefix: 12 for "Phalanx.Game", 8 for
    // "SaveData". Record type 0x0c declares library 2, and 0x05 opens the class with its 32
    // members.
    const Bytes header = {0x00, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0,  // root 1, header -1, version 1.0
                          0x0c, 2, 0, 0, 0, 12, 'P', 'h', 'a', 'l', 'a', 'n', 'x', '.', 'G', 'a', 'm', 'e',
                          0x05, 1, 0, 0, 0, 8, 'S', 'a', 'v', 'e', 'D', 'a', 't', 'a', 32, 0, 0, 0, 5, 'l', 'e', 'v', 'e', 'l'};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(header.size())), header);

    // The member kinds and primitive types sit just before the library id, the 110 value bytes and
    // the message end.
    const auto types = bytes.end() - 1 - 110 - 4 - 64;
    EXPECT_EQ(Bytes(types, types + 32), Bytes(32, 0));
    // In this format 8 stands for Int32, 11 for Single and 1 for Boolean. The runs follow member
    // order: 3 ints, 3 floats, 14 ints, 6 flags and 6 ints, 32 in total.
    Bytes primitives = {8, 8, 8, 11, 11, 11};
    primitives.insert(primitives.end(), 14, 8);
    primitives.insert(primitives.end(), 6, 1);
    primitives.insert(primitives.end(), 6, 8);
    EXPECT_EQ(Bytes(types + 32, types + 64), primitives);
    // The class refers to its library by id, so these bytes must repeat the 2 that the library
    // record near the start declares.
    EXPECT_EQ(Bytes(types + 64, types + 68), (Bytes{2, 0, 0, 0}));
    EXPECT_EQ(bytes.back(), 0x0b);
}

TEST_F(SaveFileTest, NoFileMeansFreshStartAndTheLogSaysSo) {
    px::LogCapture log;
    const UserData& user = addUserData();

    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, px::LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, "Path does not exist.");
    EXPECT_TRUE(progress::identical(user, SaveData()));
    EXPECT_EQ(user.level, 1);
    EXPECT_EQ(user.appMetricaLevel, 1);
    EXPECT_EQ(user.rankIndex, 1);
    EXPECT_EQ(user.rankCost, 10.0f);
    EXPECT_EQ(user.spearBarracks1Rank + user.spearBarracks2Rank + user.swordBarracks1Rank + user.swordBarracks2Rank, 0);
    EXPECT_EQ(user.Spear1rankTargetCost, 10);
    EXPECT_EQ(user.Sword2rankTargetCost, 10);
    // Starting without a save must not create one; the file first appears with an explicit save.
    EXPECT_FALSE(fs::exists(saveFile()));
}

// Reads the progress in its level-start work, as the level controller and the barracks do.
class ProgressProbe : public px::Behaviour {
public:
    // No expected record has level -1, so a start() that did not run shows up as a mismatch rather
    // than passing by chance.
    int levelAtStart = -1;
    void start() override { levelAtStart = px::scene().find("UserData")->getComponent<UserData>()->level; }
};

TEST_F(SaveFileTest, LevelSceneStartsFromTheSavedProgress) {
    // Must come before the scene text is loaded, since the scene names the component by this
    // string.
    px::registry().add<ProgressProbe>("ProgressProbe");
    // The probe comes first in the document; the progress is loaded before its start all the same.
    // The values the scene gives UserData are replaced by the file's or by the fresh-start ones.
    const char* level = R"({"objects": [
        {"name": "GameManager", "components": {"ProgressProbe": {}}},
        {"name": "UserData", "components": {"UserData": {"level": 9, "rankCost": 3.5}}}]})";
    // The run without a file has to go first, because the second pass writes one into the same
    // folder. The scene's own level 9 and rankCost 3.5 match neither expected record, so values
    // left over from the scene cannot pass.
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "with a save file" : "without a save file");
        if (withFile) {
            ASSERT_TRUE(SaveSystem::write(progressed()));
        }
        px::LogCapture log;
        test::loadSceneText(level);
        // Loading the scene alone does not set levelAtStart; the step runs the probe's start().
        test::step();

        const SaveData expected = withFile ? progressed() : SaveData();
        const auto user = px::scene().find("UserData")->getComponent<UserData>();
        EXPECT_TRUE(progress::identical(*user, expected)) << saveDataToJson(SaveData(*user));
        EXPECT_EQ(px::scene().find("GameManager")->getComponent<ProgressProbe>()->levelAtStart, expected.level);
        EXPECT_EQ(log.count(px::LogLevel::Info, "Path does not exist."), withFile ? 0 : 1);
        EXPECT_EQ(log.count(px::LogLevel::Error), 0);

        // The scene dump shows all 32 members in their order.
        const auto dumped = px::dumpObject(*px::scene().find("UserData"))["components"]["UserData"];
        std::vector<std::string> keys;
        for (const auto& item : dumped.items()) keys.push_back(item.key());
        EXPECT_EQ(keys, memberNames());
        EXPECT_EQ(dumped["rankCost"].get<float>(), expected.rankCost);
    }
}

TEST_F(SaveFileTest, DeleteSaveWritesTheFreshStartRecordAndLeavesMemoryAlone) {
    const UserData& user = userWith(progressed());
    SaveSystem::Save(user);
    SaveSystem::DeleteSave();

    // Deleting means overwriting: the file stays, holding the same bytes as an encoded fresh-start
    // record, so a later load succeeds instead of reporting a missing path.
    EXPECT_EQ(readFile(saveFile()), encodeSaveData(SaveData()));
    const auto loaded = SaveSystem::Load();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(progress::identical(*loaded, SaveData()));
    EXPECT_TRUE(progress::identical(user, progressed()));
}

TEST_F(SaveFileTest, FromUserDataCopiesAllMembers) {
    EXPECT_TRUE(progress::identical(SaveData(userWith(progressed())), progressed()));
}

// Fixture files and what loading each must give: the values of a record from another writer, or
// none with an error line that says what is wrong.
struct CorpusCase {
    const char* file;
    const char* errorFragment;  // null: the file is readable
    const char* infoFragment = nullptr;  // a readable file's information line
};

// Fragments are matched as substrings of the log line. The truncated header shows how positions
// are counted: 1 byte of record type and two 4-byte ids come first, so the major version starts at
// byte 9.
const CorpusCase kCorpus[] = {
    {"fresh_start.olvro", nullptr},
    {"other_library_reordered.olvro", nullptr},
    {"system_class.olvro", nullptr},
    {"namespaced_extra_members.olvro", nullptr},
    {"empty.olvro", "the file is empty"},
    {"truncated_header.olvro", "at byte 9: the file ends in the header's major version"},
    {"truncated_values.olvro", "the file ends in the value of member 'swordBarracks2Rank'"},
    {"no_message_end.olvro", "the file ends in the message-end record"},
    {"trailing_bytes.olvro", nullptr, "4 bytes after its record, which are ignored"},
    {"huge_length_prefix.olvro", "a library name claims 2147483647 bytes"},
    {"overlong_length_prefix.olvro", "the length of a library name does not fit in 31 bits"},
    {"huge_member_count.olvro", "member count 2147483647"},
    {"negative_member_count.olvro", "member count -3"},
    {"not_a_header.olvro", "starts with record type 5 (ClassWithMembersAndTypes), not a serialisation header"},
    {"bad_version.olvro", "format version 2.0"},
    {"wrong_record_type.olvro", "record type 7 (BinaryArray) where a class record"},
    {"wrong_member_type.olvro", "member 'rankCost' is stored as Int32, but it is Single"},
    {"string_member_type.olvro", "member 'level' is stored as String, but it is Int32"},
    {"other_class.olvro", "class 'PlayerPrefs', not SaveData"},
    {"unknown_library.olvro", "library 7, which no library record declares"},
    {"duplicate_member.olvro", "member 'level' appears twice"},
    {"member_reference.olvro", "member 'boss' holds record type 9 (MemberReference)"},
    {"root_mismatch.olvro", "the header names object 4 as the root"},
};

// The values that make_saves.py writes into every record other than the fresh-start one.
SaveData otherWritersRecord() {
    SaveData d;
    // Values are assigned by member name, not through forEachMember, so a mix-up in that walk
    // cannot hide by occurring on both sides of the comparison.
    d.level = 57, d.appMetricaLevel = 61, d.rankIndex = 4, d.rankCost = 22.5f, d.currentRankCost = 3.0f;
    d.rankFillProgress = 0.1f, d.rankTargetCost = 19, d.bossIndex = 3, d.SpearPosSlot = 11, d.SwordPosSlot = 11;
    d.ChariotPosSLot = 2, d.spearRank = 6, d.swordRank = 7, d.chariotRank = 8, d.spearBarracks1Rank = 2;
    d.spearBarracks2Rank = 1, d.swordBarracks1Rank = 3, d.swordBarracks2Rank = 5, d.chariotBarracks1Rank = 4;
    d.chariotBarracks2Rank = 9, d.hasSpearBarracks1 = true, d.hasSpearBarracks2 = false, d.hasSwordBarracks1 = true;
    d.hasSwordBarracks2 = true, d.hasChariotBarracks1 = false, d.hasChariotBarracks2 = true;
    d.Spear1rankTargetCost = 30, d.Spear2rankTargetCost = 20, d.Sword1rankTargetCost = 40;
    d.Sword2rankTargetCost = 60, d.Chariot1rankTargetCost = 50, d.Chariot2rankTargetCost = 70;
    return d;
}

SaveData expectedRecord(const std::string& file) {
    if (file == "fresh_start.olvro") return SaveData();
    SaveData d = otherWritersRecord();
    // This one leaves out two members, which keep their fresh-start values.
    if (file == "namespaced_extra_members.olvro") d.bossIndex = 0, d.chariotRank = 0;
    return d;
}

TEST_F(SaveFileTest, CorpusOfForeignAndDamagedFiles) {
    std::size_t seen = 0;
    for (const auto& entry : fs::directory_iterator(kSaves)) seen += entry.path().extension() == ".olvro";
    // Ties the table to the folder: a fixture added without a row changes the count and fails here
    // instead of going untested.
    EXPECT_EQ(seen, std::size(kCorpus)) << "every fixture file has a row here";

    for (const auto& c : kCorpus) {
        SCOPED_TRACE(c.file);
        const Bytes original = readFile(kSaves / c.file);
        writeFile(saveFile(), original);

        px::LogCapture log;
        // Loads through the component rather than SaveSystem::Load, so the row also covers the
        // fallback: when reading fails, the progress object must hold fresh-start values, not a
        // half-read record.
        const UserData& user = addUserData();

        EXPECT_EQ(readFile(saveFile()), original) << "loading never changes the file";
        EXPECT_FALSE(fs::exists(SaveSystem::temporaryPath()));
        if (c.errorFragment) {
            EXPECT_TRUE(progress::identical(user, SaveData())) << "a damaged file gives the fresh-start values";
            ASSERT_EQ(log.count(px::LogLevel::Error), 1);
            // The error has to be the last line logged, as back() is what gets searched for the
            // path and the reason. The ASSERT above guarantees that the log is not empty.
            const std::string& line = log.lines().back().text;
            EXPECT_NE(line.find(saveFile().string()), std::string::npos) << line;
            EXPECT_NE(line.find(c.errorFragment), std::string::npos) << line;
        } else {
            EXPECT_TRUE(progress::identical(user, expectedRecord(c.file))) << saveDataToJson(SaveData(user));
            EXPECT_EQ(log.count(px::LogLevel::Error), 0);
            if (c.infoFragment) {
                EXPECT_EQ(log.count(px::LogLevel::Info, c.infoFragment), 1);
            }
        }
    }
}

TEST_F(SaveFileTest, StringLengthsUpToTheCapReadBack) {
    // Lengths of 128 and more take several 7-bit groups; the cap is inclusive.
    for (const std::size_t length : {std::size_t(127), std::size_t(128), std::size_t(300), nrbf::kMaxStringBytes,
                                     nrbf::kMaxStringBytes + 1}) {
        SCOPED_TRACE(length);
        nrbf::ClassRecord record{"SaveData", std::string(length, 'L'), 1, {{std::string(length, 'm'), nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32, 7}}};
        // The writer lets the oversized strings through, so the cap is tested on the reading side,
        // where a damaged file would arrive.
        const auto read = nrbf::readStream(nrbf::writeStream(record));
        if (length > nrbf::kMaxStringBytes) {
            EXPECT_FALSE(read.record);
            // Library and member name are equally long here, but the library record comes first in
            // the stream, so it is the one reported.
            EXPECT_NE(read.error.find("a library name claims 1025 bytes"), std::string::npos) << read.error;
            continue;
        }
        ASSERT_TRUE(read.record) << read.error;
        EXPECT_EQ(read.record->libraryName, record.libraryName);
        ASSERT_EQ(read.record->members.size(), 1u);
        EXPECT_EQ(read.record->members[0].name, record.members[0].name);
        EXPECT_EQ(read.record->members[0].bits, 7u);
    }
}

TEST_F(SaveFileTest, MissingMembersAreNamedInTheLog) {
    writeFile(saveFile(), readFile(kSaves / "namespaced_extra_members.olvro"));
    px::LogCapture log;
    ASSERT_TRUE(SaveSystem::Load());
    // A gap is information, not an error: the load succeeds, the named members keep their
    // fresh-start values, and the names are listed in member order.
    EXPECT_EQ(log.count(px::LogLevel::Info, "has no value for bossIndex, chariotRank"), 1);
}

TEST_F(SaveFileTest, OversizedFileIsRefusedUnread) {
    Bytes huge = encodeSaveData(SaveData());
    // The front is a valid record, and zeros after a record would merely be ignored, as the
    // trailing-bytes fixture shows. At one byte over the limit, nothing but the size check can
    // refuse this file.
    huge.resize(SaveSystem::kMaxFileBytes + 1, 0);
    writeFile(saveFile(), huge);
    px::LogCapture log;
    EXPECT_FALSE(SaveSystem::Load());
    EXPECT_EQ(log.count(px::LogLevel::Error, "larger than 65536 bytes"), 1);
    EXPECT_EQ(readFile(saveFile()), huge);
}

TEST_F(SaveFileTest, StaleTemporaryFileIsReplacedNotRead) {
    // Two bytes that form no record stand in the temporary file's place, so the save has to
    // overwrite them and then move the finished file away.
    writeFile(SaveSystem::temporaryPath(), {0xde, 0xad});
    SaveSystem::Save(userWith(progressed()));
    EXPECT_FALSE(fs::exists(SaveSystem::temporaryPath()));
    const auto loaded = SaveSystem::Load();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(progress::identical(*loaded, progressed()));
}

// Ways a write can be stopped before the new file is complete; each must leave the last good file.
struct BlockedWrite {
    const char* what;
    void (*block)(const fs::path& folder);
    // Root is not held back by folder permissions, so the write would succeed and the row would
    // prove nothing; the test skips such a row when run as root.
    bool rootWritesAnyway;
};

const BlockedWrite kBlockedWrites[] = {
    // Something that cannot be cleared sits where the temporary file goes.
    {"directory at the temporary path",
     [](const fs::path&) { fs::create_directories(fs::path(SaveSystem::temporaryPath()) / "blocker"); }, false},
    // The folder does not let files be created.
    {"read-only folder", [](const fs::path& folder) { fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec); }, true},
};

TEST_F(SaveFileTest, FailedWriteKeepsTheLastGoodFile) {
    for (const auto& c : kBlockedWrites) {
        SCOPED_TRACE(c.what);
        // Undoes the previous row's block, rights first, since nothing can be removed from a
        // read-only folder. Without this the write of the good file below could fail, and the row
        // would not start from a known state.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(SaveSystem::temporaryPath());
        SaveSystem::write(progressed());
        const Bytes good = readFile(saveFile());

        c.block(folder);
        if (c.rootWritesAnyway && ::geteuid() == 0) continue;
        px::LogCapture log;
        EXPECT_FALSE(SaveSystem::write(SaveData()));
        ASSERT_EQ(log.count(px::LogLevel::Error), 1);
        EXPECT_NE(log.lines()[0].text.find(saveFile().string()), std::string::npos) << log.lines()[0].text;

        // Checked twice: the bytes show that the failed write did not touch the file, and the load
        // below shows that it still reads as the old record.
        EXPECT_EQ(readFile(saveFile()), good);
        const auto loaded = SaveSystem::Load();
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(progress::identical(*loaded, progressed()));
    }
}

TEST_F(SaveFileTest, WriteInterruptedBeforeTheRenameLeavesTheOldFileReadable) {
    SaveSystem::write(progressed());
    // What a crash half-way through the next write leaves behind: a partial temporary file.
    const Bytes next = encodeSaveData(SaveData());
    // Cuts the 764-byte record at 100 bytes, within its member names. The loader must neither read
    // this file nor mention it in the log.
    writeFile(SaveSystem::temporaryPath(), Bytes(next.begin(), next.begin() + 100));

    px::LogCapture log;
    EXPECT_TRUE(progress::identical(addUserData(), progressed()));
    EXPECT_TRUE(log.lines().empty());

    // The next write goes through as usual.
    EXPECT_TRUE(SaveSystem::write(SaveData()));
    // Also shows that the longer write replaced the partial temporary file instead of being
    // stopped by it or appended to it.
    EXPECT_EQ(readFile(saveFile()), next);
}

TEST_F(SaveFileTest, JsonShowsTheMembersByNameInOrder) {
    SaveData data = progressed();
    data.hasSpearBarracks1 = true;
    const std::string text = saveDataToJson(data);
    // An ordered_json keeps the keys as they stand in the text; the plain json type sorts them by
    // name, and the order check below would mean nothing.
    const auto json = nlohmann::ordered_json::parse(text);

    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, memberNames());

    EXPECT_EQ(json["level"], 57);
    EXPECT_EQ(json["bossIndex"], INT_MIN);
    EXPECT_EQ(json["hasSpearBarracks1"], true);
    // Searches the raw text, because a parsed number no longer shows its spelling: 0.1f must be
    // written as 0.1, not widened to a double with its extra digits.
    EXPECT_NE(text.find("\"rankCost\": 0.1,"), std::string::npos) << text;
    EXPECT_EQ(json["rankCost"].get<float>(), 0.1f);
    // The smallest denormal must survive the trip through decimal text, which fails if too few
    // digits are written or the value is rounded to zero.
    EXPECT_EQ(json["rankFillProgress"].get<float>(), std::numeric_limits<float>::denorm_min());
}

}  // namespace
