#include "game/level/SaveSystem.h"

#include "game/level/SaveFormat.h"
#include "game/level/UserData.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <span>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace phalanx {

namespace {

std::string systemError() { return std::strerror(errno); }

// A file descriptor closed when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, reporting the error that close() can give for buffered writes.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string folderOf(const std::string& file) {
    const auto slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash == 0 ? 1 : slash);
}

// Writes the bytes to `temporary`, flushes them, renames the result over `target` and flushes the
// folder so the rename itself survives a power cut. Returns an empty string, or what went wrong.
std::string replaceFile(const std::string& target, const std::string& temporary, std::span<const std::uint8_t> bytes) {
    // A temporary file left by an earlier, interrupted write is stale; start from nothing.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return "cannot remove the old temporary file " + temporary + ": " + systemError();

    FileHandle file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.valid()) return "cannot create " + temporary + ": " + systemError();

    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = "cannot write " + temporary + ": " + systemError();
            ::unlink(temporary.c_str());
            return why;
        }
        written += std::size_t(n);
    }
    if (::fsync(file.get()) != 0 || !file.close()) {
        const std::string why = "cannot flush " + temporary + ": " + systemError();
        ::unlink(temporary.c_str());
        return why;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string why = "cannot rename " + temporary + " over it: " + systemError();
        ::unlink(temporary.c_str());
        return why;
    }
    // The new file is in place; flushing the folder only makes the rename durable, so a failure here
    // is not reported as a failed write.
    FileHandle folder(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) ::fsync(folder.get());
    return {};
}

}  // namespace

std::string SaveSystem::path() { return px::storage().dataDir() + "/logs.olvro"; }

std::string SaveSystem::temporaryPath() { return path() + ".tmp"; }

void SaveSystem::Save(const UserData& user) { write(SaveData(user)); }

bool SaveSystem::write(const SaveData& data) {
    const std::string file = path();
    const auto bytes = encodeSaveData(data);
    const std::string problem = replaceFile(file, temporaryPath(), bytes);
    if (problem.empty()) return true;
    if (px::Storage::exists(file)) px::log().error("Cannot write the save file {}: {}; the previous file is kept", file, problem);
    else px::log().error("Cannot write the save file {}: {}", file, problem);
    return false;
}

std::optional<SaveData> SaveSystem::Load() {
    const std::string file = path();
    if (!px::Storage::exists(file)) {
        px::log().info("Path does not exist.");
        return std::nullopt;
    }

    std::ifstream in(file, std::ios::binary);
    if (!in) {
        px::log().error("Cannot read the save file {}: {}", file, systemError());
        return std::nullopt;
    }
    // Read at most one byte past the cap, so an oversized file is recognised without loading it.
    std::vector<std::uint8_t> bytes(kMaxFileBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (in.bad()) {
        px::log().error("Cannot read the save file {}: {}", file, systemError());
        return std::nullopt;
    }
    bytes.resize(std::size_t(in.gcount()));
    if (bytes.size() > kMaxFileBytes) {
        px::log().error("Cannot read the save file {}: it is larger than {} bytes, far more than a save record", file, kMaxFileBytes);
        return std::nullopt;
    }

    auto decoded = decodeSaveData(bytes);
    if (!decoded.data) {
        px::log().error("Cannot read the save file {}: {}", file, decoded.error);
        return std::nullopt;
    }
    if (decoded.trailingBytes > 0)
        px::log().info("The save file {} has {} bytes after its record, which are ignored", file, decoded.trailingBytes);
    if (!decoded.missing.empty()) {
        std::string names;
        for (const auto& name : decoded.missing) names += (names.empty() ? "" : ", ") + name;
        px::log().info("The save file {} has no value for {}; they start from their fresh-start values", file, names);
    }
    return decoded.data;
}

bool SaveSystem::DeleteSave() {
    if (!write(SaveData())) return false;
    Load();
    return true;
}

}  // namespace phalanx
