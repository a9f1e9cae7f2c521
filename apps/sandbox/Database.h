#pragma once
// A small SQLite wrapper for the sandbox backend: one connection, prepared statements with bound
// parameters only, and transactions. The connection is shared by the server's worker threads, so
// every use goes through a Database::Lock held for the whole unit of work.

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace sandbox {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    // A statement kept by the database's cache: reset on destruction instead of finalized.
    Statement(sqlite3* db, sqlite3_stmt* cached, bool* busy);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::string_view value);
    Statement& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
    Statement& BindNull(int index);

    // Advances to the next row; false when there is none. Throws on errors (constraint
    // violations included).
    bool Step();
    // Runs a statement that returns no rows.
    void Run();
    // Makes the statement ready to be bound and run again.
    void Reset();

    std::int64_t Int(int column) const;
    double Double(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    bool* m_busy = nullptr;  // set for cached statements
};

class Database {
public:
    // path is a file name, or ":memory:" for a private in-memory database.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Held while a thread uses the connection.
    using Lock = std::unique_lock<std::recursive_mutex>;
    Lock Acquire() { return Lock(m_mutex); }

    // Statements are prepared once per SQL text and reused; the caller holds the lock for as
    // long as it uses the statement.
    Statement Prepare(std::string_view sql);
    // For fixed statements without parameters (schema, pragmas, transaction control).
    void Exec(std::string_view sql);
    std::int64_t LastInsertId() const;
    int Changes() const;

private:
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
    };

    sqlite3* m_db = nullptr;
    std::recursive_mutex m_mutex;
    std::unordered_map<std::string, Cached> m_cache;
};

// Begins an immediate transaction; rolls back unless Commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& m_db;
    bool m_done = false;
};

}  // namespace sandbox
