#pragma once
// Owners for SQLite handles. Values only ever reach SQL through bound parameters; the SQL text
// itself is always a fixed string in our own code.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace px {

class SqliteDatabase {
public:
    // Opens the file, creating it when missing. Check ok(); error() says why it failed.
    explicit SqliteDatabase(const std::string& file);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool ok() const { return db_ != nullptr; }
    // Runs fixed SQL without parameters (schema, pragmas, transactions). False on failure.
    bool exec(const char* sql);
    // The text of the last failure on this connection.
    const std::string& error() const { return error_; }
    // The SQLite result code of the last failure (SQLITE_NOTADB, SQLITE_CORRUPT, ...), 0 if none.
    int errorCode() const { return errorCode_; }
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    // Closing leaves the write-ahead journal as it is instead of folding it into the file (which syncs).
    void keepJournalOnClose();

    sqlite3* handle() const { return db_.get(); }
    // Records the connection's current error (used by statements).
    void noteError();

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
    std::string error_;
    int errorCode_ = 0;
};

class SqliteStatement {
public:
    enum class Step { Row, Done, Error };

    // Prepares fixed SQL on the database. Check ok().
    SqliteStatement(SqliteDatabase& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    // Parameters count from 1, as in SQLite. Text is copied by SQLite.
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, std::string_view text);
    // Advances one row. On Error the database's error() tells why.
    Step step();
    // Columns count from 0.
    std::int64_t columnInt(int column) const;
    std::string columnText(int column) const;
    // Makes the statement ready to run again, with no parameters bound.
    void reset();

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    SqliteDatabase& db_;
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

// BEGIN IMMEDIATE on construction; rolls back on destruction unless commit() succeeded.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool ok() const { return begun_; }
    bool commit();

private:
    SqliteDatabase& db_;
    bool begun_ = false;
    bool done_ = false;
};

}  // namespace px
