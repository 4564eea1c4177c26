#include "platform/services/EventQueue.h"

#include "platform/services/Log.h"

#include <sqlite3.h>

#include <array>
#include <cassert>
#include <cstdio>
#include <filesystem>
#include <random>

namespace px {

namespace {

bool isDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// "<file>.damaged", or "<file>.damaged.N" for the first N that is free, so no earlier copy is overwritten.
std::string asideName(const std::string& file) {
    std::string base = file + ".damaged";
    std::error_code ec;
    if (!std::filesystem::exists(base, ec)) return base;
    for (int n = 1;; ++n) {
        std::string candidate = base + "." + std::to_string(n);
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
}

// A random (version 4) UUID, unique across players and runs without any coordination. It comes from
// the system's entropy, never from the game's seeded random: that replays the same values each run
// with the same seed, and drawing from it would change the game.
std::string newUid() {
    static std::random_device entropy;
    std::array<unsigned char, 16> bytes;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const unsigned int r = entropy();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

}  // namespace

EventQueue::EventQueue(std::string file, int limit) : file_(std::move(file)), limit_(limit) {
    assert(limit_ > 0);
    opening_ = std::thread([this] { openInBackground(); });
}

EventQueue::~EventQueue() {
    ready();
    close();
}

void EventQueue::ready() const {
    if (!opening_.joinable()) return;
    opening_.join();
    for (const std::string& line : openingErrors_) log().error(line);
    openingErrors_.clear();
}

void EventQueue::openInBackground() {
    OpenResult result = open();
    if (result == OpenResult::Damaged) {
        std::string why = damage_.empty() ? db_->error() : damage_;
        close();
        moveAside(why);
        result = open();
    }
    if (result != OpenResult::Ok) close();
    else prepareJournal();
}

void EventQueue::close() {
    insert_.reset();
    trim_.reset();
    select_.reset();
    delete_.reset();
    count_.reset();
    db_.reset();
}

EventQueue::OpenResult EventQueue::open() {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(file_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    db_ = std::make_unique<SqliteDatabase>(file_);
    if (!db_->ok()) {
        if (isDamage(db_->errorCode())) return OpenResult::Damaged;
        report(fmt::format("Cannot open the analytics queue {}: {}", file_, db_->error()));
        return OpenResult::Failed;
    }
    // WAL, a reader (the events listing) never blocks the game's writes. A commit is written into the
    // journal file without waiting for the disk (synchronous=NORMAL): it is the operating system's once
    // the write returns, so it survives the process being killed, and a store costs tens of
    // microseconds rather than the milliseconds of a sync. Only a power cut can lose the newest
    // events. Nor does a store ever fold the journal into the file (a checkpoint, which syncs).
    // Nor is the journal folded when the queue closes (that syncs twice, at every quit): it stays
    // beside the file, and the next opening folds it once it has grown long (prepareJournal).
    db_->keepJournalOnClose();
    if (!db_->exec("PRAGMA journal_mode=WAL") || !db_->exec("PRAGMA synchronous=NORMAL") ||
        !db_->exec("PRAGMA wal_autocheckpoint=0")) {
        if (isDamage(db_->errorCode())) return OpenResult::Damaged;
        report(fmt::format("Cannot open the analytics queue {}: {}", file_, db_->error()));
        return OpenResult::Failed;
    }
    {
        SqliteStatement check(*db_, "PRAGMA quick_check");
        if (!check.ok() || check.step() != SqliteStatement::Step::Row) {
            if (isDamage(db_->errorCode())) return OpenResult::Damaged;
            report(fmt::format("Cannot check the analytics queue {}: {}", file_, db_->error()));
            return OpenResult::Failed;
        }
        if (std::string verdict = check.columnText(0); verdict != "ok") {
            damage_ = "integrity check: " + verdict;
            return OpenResult::Damaged;
        }
    }
    if (!db_->exec("CREATE TABLE IF NOT EXISTS events ("
                   "id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT, name TEXT NOT NULL, params TEXT NOT NULL)") ||
        !giveUidsToOlderEvents()) {
        if (isDamage(db_->errorCode())) return OpenResult::Damaged;
        report(fmt::format("Cannot set up the analytics queue {}: {}", file_, db_->error()));
        return OpenResult::Failed;
    }

    insert_ = std::make_unique<SqliteStatement>(*db_, "INSERT INTO events (uid, name, params) VALUES (?1, ?2, ?3)");
    // A negative LIMIT means "no limit" in SQLite, hence the max(0, ...).
    trim_ = std::make_unique<SqliteStatement>(
        *db_, "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id "
              "LIMIT max(0, (SELECT count(*) FROM events) - ?1))");
    select_ = std::make_unique<SqliteStatement>(*db_, "SELECT id, uid, name, params FROM events ORDER BY id LIMIT ?1");
    delete_ = std::make_unique<SqliteStatement>(*db_, "DELETE FROM events WHERE id = ?1");
    count_ = std::make_unique<SqliteStatement>(*db_, "SELECT count(*) FROM events");
    for (auto* s : {insert_.get(), trim_.get(), select_.get(), delete_.get(), count_.get()}) {
        if (!s->ok()) {
            if (isDamage(db_->errorCode())) return OpenResult::Damaged;
            report(fmt::format("Cannot set up the analytics queue {}: {}", file_, db_->error()));
            return OpenResult::Failed;
        }
    }
    return OpenResult::Ok;
}

// A queue written before events had uids gains the column, and each event kept in it a uid of its own.
bool EventQueue::giveUidsToOlderEvents() {
    if (SqliteStatement probe(*db_, "SELECT uid FROM events LIMIT 0"); probe.ok()) return true;
    if (!db_->exec("ALTER TABLE events ADD COLUMN uid TEXT")) return false;
    SqliteTransaction transaction(*db_);
    if (!transaction.ok()) return false;
    std::vector<std::int64_t> ids;
    {
        SqliteStatement older(*db_, "SELECT id FROM events WHERE uid IS NULL");
        if (!older.ok()) return false;
        SqliteStatement::Step step;
        while ((step = older.step()) == SqliteStatement::Step::Row) ids.push_back(older.columnInt(0));
        if (step == SqliteStatement::Step::Error) return false;
    }
    SqliteStatement give(*db_, "UPDATE events SET uid = ?1 WHERE id = ?2");
    if (!give.ok()) return false;
    for (std::int64_t id : ids) {
        give.bind(1, newUid()).bind(2, id);
        if (give.step() != SqliteStatement::Step::Done) return false;
        give.reset();
    }
    return transaction.commit();
}

// Writing a journal's header is synced, and a store would do it when the journal is new or has just
// been folded; here it is done on the opening thread instead. A journal grown past kFoldJournalBytes
// is folded into the database first (it is read whole at every opening), then a write that changes
// nothing lays the new journal's header.
void EventQueue::prepareJournal() {
    std::error_code ec;
    const std::string journal = file_ + "-wal";
    const std::uintmax_t bytes = std::filesystem::file_size(journal, ec);
    if (!ec && bytes > kFoldJournalBytes && !db_->exec("PRAGMA wal_checkpoint(TRUNCATE)"))
        report(fmt::format("Cannot fold the journal of the analytics queue {}: {}", file_, db_->error()));
    if (const std::uintmax_t now = std::filesystem::file_size(journal, ec); !ec && now > 0) return;
    SqliteStatement version(*db_, "PRAGMA user_version");
    if (!version.ok() || version.step() != SqliteStatement::Step::Row) return;
    const std::string rewrite = "PRAGMA user_version = " + std::to_string(version.columnInt(0));
    if (!db_->exec(rewrite.c_str()))
        report(fmt::format("Cannot start the journal of the analytics queue {}: {}", file_, db_->error()));
}

void EventQueue::moveAside(const std::string& why) {
    std::string aside = asideName(file_);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        report(fmt::format("The analytics queue {} is damaged ({}) and cannot be moved aside: {}", file_, why, ec.message()));
        return;
    }
    // The journal files belong to the damaged database; they go with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (std::filesystem::exists(file_ + suffix, ignored)) std::filesystem::rename(file_ + suffix, aside + suffix, ignored);
    }
    report(fmt::format("The analytics queue {} is damaged ({}); kept it as {} and started a new queue", file_, why, aside));
}

int EventQueue::push(std::string_view name, std::string_view params) {
    if (!usable()) return -1;
    SqliteTransaction transaction(*db_);
    bool stored = transaction.ok();
    if (stored) {
        insert_->bind(1, newUid()).bind(2, name).bind(3, params);
        stored = insert_->step() == SqliteStatement::Step::Done;
        insert_->reset();
    }
    int dropped = 0;
    if (stored) {
        trim_->bind(1, static_cast<std::int64_t>(limit_));
        stored = trim_->step() == SqliteStatement::Step::Done;
        dropped = db_->changes();
        trim_->reset();
    }
    if (stored) stored = transaction.commit();
    if (!stored) {
        log().error("Cannot store the analytics event \"{}\" in {}: {}", name, file_, db_->error());
        return -1;
    }
    if (dropped > 0)
        log().error("The analytics queue {} is full ({} events): dropped the oldest {} event(s)", file_, limit_, dropped);
    return dropped;
}

std::vector<QueuedEvent> EventQueue::oldest(int count) {
    std::vector<QueuedEvent> events;
    if (!usable() || count <= 0) return events;
    select_->bind(1, static_cast<std::int64_t>(count));
    SqliteStatement::Step step;
    while ((step = select_->step()) == SqliteStatement::Step::Row)
        events.push_back({select_->columnInt(0), select_->columnText(1), select_->columnText(2), select_->columnText(3)});
    if (step == SqliteStatement::Step::Error)
        log().error("Cannot read the analytics queue {}: {}", file_, db_->error());
    select_->reset();
    return events;
}

bool EventQueue::remove(const std::vector<std::int64_t>& ids) {
    if (!usable()) return false;
    if (ids.empty()) return true;
    SqliteTransaction transaction(*db_);
    bool removed = transaction.ok();
    for (std::size_t i = 0; removed && i < ids.size(); ++i) {
        delete_->bind(1, ids[i]);
        removed = delete_->step() == SqliteStatement::Step::Done;
        delete_->reset();
    }
    if (removed) removed = transaction.commit();
    if (!removed) log().error("Cannot remove sent events from the analytics queue {}: {}", file_, db_->error());
    return removed;
}

int EventQueue::size() {
    if (!usable()) return 0;
    int n = 0;
    if (count_->step() == SqliteStatement::Step::Row) n = static_cast<int>(count_->columnInt(0));
    else log().error("Cannot read the analytics queue {}: {}", file_, db_->error());
    count_->reset();
    return n;
}

}  // namespace px
