/*
 * Wraps one SQLite connection and turns failures to open, prepare, bind, step or execute into
 * DatabaseError. Prepare looks the SQL text up in a cache and lends the compiled statement to a
 * Statement, which marks it busy until its destructor hands it back. The connection is opened
 * without SQLite's own mutex, so a caller holds the Lock from Prepare until the Statement is gone.
 * Each Statement must be destroyed before the Database, whose destructor finalizes the cache.
 * Transaction uses the same Prepare path for its control statements.
 */
#include "apps/sandbox/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sandbox {

namespace {

// sqlite3_errmsg describes the latest call on the connection, so this must run before any other
// SQLite call on it.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw DatabaseError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

// The database holds tokens and signing keys: it is made the user's alone before SQLite opens it
// (SQLite gives its -wal and -shm files the database's mode), and files of an older run are
// narrowed too.
void MakePrivate(const std::string& path) {
    // The mode given here applies only to a file being created, hence the fchmod for an existing
    // one. The descriptor is closed before SQLite opens the file, because closing it later would
    // drop the process's POSIX locks on it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        ::chmod((path + suffix).c_str(), 0600);  // absent ones are no concern
    }
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr) !=
        SQLITE_OK) {
        Fail(db, "prepare");
    }
}

Statement::Statement(sqlite3* db, sqlite3_stmt* cached, bool* busy)
    : m_db(db), m_stmt(cached), m_busy(busy) {
    *m_busy = true;
}

Statement::~Statement() {
    // A set m_busy means the cache owns the statement. Resetting ends any unfinished read, and
    // clearing the bindings keeps this use's values out of the next one.
    if (m_busy != nullptr) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        *m_busy = false;
    } else {
        sqlite3_finalize(m_stmt);
    }
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK) {
        Fail(m_db, "bind");
    }
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    if (sqlite3_bind_double(m_stmt, index, value) != SQLITE_OK) {
        Fail(m_db, "bind");
    }
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may point into a temporary. The
    // length is passed, so no terminator is needed.
    if (sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(m_db, "bind");
    }
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK) {
        Fail(m_db, "bind");
    }
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    Fail(m_db, "step");
}

void Statement::Run() {
    while (Step()) {
    }
}

void Statement::Reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::Double(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

// Columns count from 0, unlike parameters. NULL comes back as an empty string, so use IsNull to
// tell them apart; the explicit byte count keeps embedded zero bytes.
std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(m_stmt, column);
    if (text == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

Database::Database(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const bool onDisk = !path.empty() && path != ":memory:";
    if (onDisk) {
        MakePrivate(path);
    }
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        // SQLite can return a handle even when opening fails. It is closed here, after its message
        // is copied, because the destructor does not run when a constructor throws.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError("cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(m_db, 5000);
    // SQLite leaves foreign keys unenforced by default, and the setting belongs to the connection,
    // so it is made on every open.
    Exec("PRAGMA foreign_keys = ON");
    if (path != ":memory:") {
        Exec("PRAGMA journal_mode = WAL");
        Exec("PRAGMA synchronous = NORMAL");
    }
}

Database::~Database() {
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so the
    // cache goes first.
    for (auto& [sql, cached] : m_cache) {
        sqlite3_finalize(cached.stmt);
    }
    sqlite3_close(m_db);
}

Statement Database::Prepare(std::string_view sql) {
    auto it = m_cache.find(std::string(sql));
    if (it == m_cache.end()) {
        Cached cached;
        if (sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()),
                               SQLITE_PREPARE_PERSISTENT, &cached.stmt, nullptr) != SQLITE_OK) {
            Fail(m_db, "prepare");
        }
        it = m_cache.emplace(std::string(sql), cached).first;
    }
    if (it->second.busy) {
        // The same text in use twice at once: a private statement for the second use.
        return Statement(m_db, sql);
    }
    // The pointer to the busy flag stays valid while the cache grows: unordered_map does not move
    // its elements on a rehash, and entries are not erased.
    return Statement(m_db, it->second.stmt, &it->second.busy);
}

void Database::Exec(std::string_view sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("exec: " + message);
    }
}

std::int64_t Database::LastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

int Database::Changes() const {
    return sqlite3_changes(m_db);
}

Transaction::Transaction(Database& db) : m_db(db) {
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // midway through the work. SQLite does not nest transactions: a second one on this connection
    // throws, even though the lock is recursive.
    m_db.Prepare("BEGIN IMMEDIATE").Run();
}

Transaction::~Transaction() {
    if (!m_done) {
        try {
            m_db.Prepare("ROLLBACK").Run();
        } catch (const DatabaseError&) {
            // The transaction is gone already (SQLite rolled it back itself).
        }
    }
}

void Transaction::Commit() {
    m_db.Prepare("COMMIT").Run();
    // Set only after COMMIT succeeded; if it throws, the destructor still rolls back.
    m_done = true;
}

}  // namespace sandbox
