/*
 * Wraps one SQLite connection, its prepared statements and its transactions in owning objects that
 * report failure by return value. A failed call leaves its code and message in the database
 * object, where callers such as EventQueue read them after a false or Step::Error. A statement is
 * bound, stepped and then reset before its next use, and a transaction rolls back unless its
 * commit succeeded.
 */
#include "platform/services/Sqlite.h"

#include <sqlite3.h>

#include <cassert>

namespace px {

// Unlike a plain close, this one tolerates statements not yet finalized: the connection then goes
// with the last of them.
void SqliteDatabase::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

SqliteDatabase::SqliteDatabase(const std::string& file) {
    sqlite3* raw = nullptr;
    // NOMUTEX leaves out SQLite's lock on the connection, so two threads must never use it at
    // once.
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite hands back a handle even on failure, so that the message can be read; it still has to be closed.
    std::unique_ptr<sqlite3, Closer> owned(raw);
    if (rc != SQLITE_OK) {
        errorCode_ = rc;
        error_ = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return;
    }
    // Another process (the events listing) may hold the file for a moment.
    sqlite3_busy_timeout(raw, 2000);
    // Reached only on success; after a failed open db_ stays null.
    db_ = std::move(owned);
}

SqliteDatabase::~SqliteDatabase() = default;

bool SqliteDatabase::exec(const char* sql) {
    assert(db_);
    char* message = nullptr;
    int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        errorCode_ = rc;
        error_ = message ? message : sqlite3_errstr(rc);
    }
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

int SqliteDatabase::changes() const { return sqlite3_changes(db_.get()); }

void SqliteDatabase::keepJournalOnClose() { sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

void SqliteDatabase::noteError() {
    errorCode_ = sqlite3_errcode(db_.get());
    error_ = sqlite3_errmsg(db_.get());
}

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) : db_(db) {
    assert(db.ok());
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        db.noteError();
        sqlite3_finalize(raw);
        return;
    }
    stmt_.reset(raw);
}

SqliteStatement::~SqliteStatement() = default;

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_.get(), index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // TRANSIENT makes SQLite copy the text, so a temporary such as newUid() in push() may die
    // before step().
    sqlite3_bind_text64(stmt_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

SqliteStatement::Step SqliteStatement::step() {
    int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) return Step::Row;
    if (rc == SQLITE_DONE) return Step::Done;
    db_.noteError();
    return Step::Error;
}

std::int64_t SqliteStatement::columnInt(int column) const { return sqlite3_column_int64(stmt_.get(), column); }

std::string SqliteStatement::columnText(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_.get(), column);
    // Asked after the text, since fetching that may convert the value and change its size.
    int size = sqlite3_column_bytes(stmt_.get(), column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

// Bindings return to NULL, so each parameter must be bound again before the next step().
void SqliteStatement::reset() {
    sqlite3_reset(stmt_.get());
    sqlite3_clear_bindings(stmt_.get());
}

// IMMEDIATE takes the write lock here, so a competing writer fails the start, not a later
// statement.
SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) { begun_ = db_.exec("BEGIN IMMEDIATE"); }

SqliteTransaction::~SqliteTransaction() {
    // Straight to SQLite, so that the failure that caused the rollback stays the one reported.
    if (begun_ && !done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteTransaction::commit() {
    assert(begun_ && !done_);
    // A failed COMMIT leaves done_ false, and the destructor then rolls back.
    done_ = db_.exec("COMMIT");
    return done_;
}

}  // namespace px
