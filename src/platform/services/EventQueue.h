#pragma once
// The analytics client's durable buffer: a bounded queue of events in an SQLite file. Each event is
// written to the file's journal when push() returns, so it survives the process being killed; push()
// never waits for the disk to sync. Nor do opening and closing on the caller's thread: the queue
// opens on a thread of its own (where the syncs of setting up the journal happen), every call waits
// for that to end, and the first call writes the opening's log lines. Used from one thread only
// (the game's main thread) once made.
#include "platform/services/Sqlite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace px {

struct QueuedEvent {
    std::int64_t id = 0;  // grows with every event; the oldest event has the smallest id
    std::string uid;      // a random UUID given when the event was queued, for the endpoint to drop copies by
    std::string name;
    std::string params;  // the parameters as the text of a JSON object, in reporting order
};

class EventQueue {
public:
    // Starts opening the queue in `file`, creating it when missing, and returns at once. A file that is
    // not a sound SQLite database is kept beside it as "<file>.damaged" (numbered when that exists)
    // and a fresh queue starts; the error log names both files. `limit` is the most events kept (> 0).
    EventQueue(std::string file, int limit);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // False when the file could not be opened at all (the reason was logged); every call then does nothing.
    bool usable() const {
        ready();
        return db_ != nullptr;
    }
    const std::string& file() const { return file_; }

    // Stores one event under a new uid. When the queue holds more than `limit` events afterwards, the oldest are
    // dropped, with a log line. Returns the number dropped, or -1 when the event was not stored
    // (the reason was logged).
    int push(std::string_view name, std::string_view params);
    // Up to `count` events, oldest first.
    std::vector<QueuedEvent> oldest(int count);
    // Deletes the events with these ids; ids no longer queued are ignored. False on a storage failure (logged).
    bool remove(const std::vector<std::int64_t>& ids);
    int size();

    // The journal grown past this many bytes is folded into the database when the queue next opens.
    static constexpr std::uintmax_t kFoldJournalBytes = 1 << 20;

private:
    enum class OpenResult { Ok, Damaged, Failed };
    // On the opening thread.
    void openInBackground();
    OpenResult open();
    bool giveUidsToOlderEvents();
    void prepareJournal();
    void moveAside(const std::string& why);
    void report(std::string line) { openingErrors_.push_back(std::move(line)); }
    // Waits for the opening thread and logs what it found.
    void ready() const;
    void close();

    std::string file_;
    int limit_;
    std::string damage_;  // what the integrity check found, when it found something
    // Statements before the database in destruction order: they are declared after it.
    std::unique_ptr<SqliteDatabase> db_;
    std::unique_ptr<SqliteStatement> insert_;
    std::unique_ptr<SqliteStatement> trim_;
    std::unique_ptr<SqliteStatement> select_;
    std::unique_ptr<SqliteStatement> delete_;
    std::unique_ptr<SqliteStatement> count_;
    // Started last, when every member above exists; joined by the first call.
    mutable std::thread opening_;
    mutable std::vector<std::string> openingErrors_;
};

}  // namespace px
