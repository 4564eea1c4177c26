#pragma once
// Writes, reads and resets the save file, the persistent data folder's "logs.olvro".
#include "game/level/SaveData.h"

#include <cstddef>
#include <optional>
#include <string>

namespace phalanx {

class UserData;

class SaveSystem {
public:
    // The save file: the persistent data folder + "/logs.olvro".
    static std::string path();
    // Where a write puts the new contents before they replace the save file.
    static std::string temporaryPath();

    // Writes a copy of the progress record as the save file, replacing the one there.
    static void Save(const UserData& user);
    // The record in the save file; none when there is no file (logged as "Path does not exist.") or
    // when the file cannot be read as a SaveData record (logged as an error naming the file and the
    // fault). Reading never changes the file.
    static std::optional<SaveData> Load();
    // Puts the fresh-start record in the save file, then reads it back. The progress in memory is
    // left as it is; it is a tool for developers and tests. False when the write failed (logged).
    static bool DeleteSave();

    // Writes the record as the save file. The bytes go to a temporary file in the same folder, are
    // flushed to the disk and only then renamed over the save file, so a failed or interrupted write
    // leaves the last good file in place. A failure is logged; the result tells whether it worked.
    static bool write(const SaveData& data);

    // A save record is under a kilobyte; a file far larger than that is refused unread.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
};

}  // namespace phalanx
