/*
 * Keeps preferences as rows of one SQLite table, and goes on in an in-memory database when the
 * file cannot be used. The public methods hand a key and often a small callback to a nested class
 * that owns the connection and three prepared statements; the callback binds the value to write or
 * copies it out of the row found. Lookups and single-key writes borrow a statement through a guard
 * that resets it for the next call. A successful write ends with DurableStorage::Persist; a failed
 * step is only logged, so the caller is not told.
 */
#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <climits>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DurableStorage.h"

namespace Engine {
namespace {

void Warn(const std::string& text) {
    Log::Warning("[KeyValueStore] " + text);
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
    // The v2 close accepts statements that are not yet finalized: the connection then lingers
    // until the last of them is gone.
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

// An empty view may carry a null pointer, which SQLite would store as NULL instead of "".
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the view need not outlive this call.
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                      static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The value column has no declared type, so SQLite keeps each value in the type it was bound with.
// Read depends on this: 3.0 from SetFloat stays a float and is not turned into an integer.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)";

// Resets a prepared statement when a call is done with it, also on early return.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        // Without the reset, the next bind on this statement would fail as misuse, and a read that
        // stopped at its row would stay open. Clearing the bindings frees the copies of the key
        // and value.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* operator->() const { return statement; }
    sqlite3_stmt* Get() const { return statement; }

private:
    sqlite3_stmt* statement;
};

}  // namespace

class KeyValueStore::Database {
public:
    explicit Database(const std::filesystem::path& file) {
        // True only when the file opens, the table exists and all three statements compile.
        persistent = Open(file.string()) && Prepare();
        if (!persistent) {
            // The error text is fetched here because it belongs to the connection that is dropped
            // next.
            Warn("preferences in " + file.string() + " cannot be opened (" + LastError() +
                 "); keeping them in memory for this run");
            connection.reset();
            persistent = false;
            if (!Open(":memory:") || !Prepare()) {
                // With no database at all, the null checks in the methods turn reads into defaults
                // and writes into no-ops.
                connection.reset();
            }
        }
    }

    bool IsPersistent() const { return persistent; }

    // Calls read with the stored value when the key exists and has the given SQLite type.
    void Read(std::string_view key, int type,
              const std::function<void(sqlite3_stmt*)>& read) const {
        if (!select) {
            return;
        }
        StatementUse use(select.get());
        BindKey(use.Get(), key);
        // The type must match exactly, with no conversion: an integer row asked for as a float
        // never reaches the callback, so the getter keeps its default.
        if (sqlite3_step(use.Get()) == SQLITE_ROW && sqlite3_column_type(use.Get(), 0) == type) {
            // The callback runs while the row is current; pointers it gets from SQLite end with
            // the reset, so it has to copy what it needs.
            read(use.Get());
        }
    }

    bool Has(std::string_view key) const {
        if (!select) {
            return false;
        }
        StatementUse use(select.get());
        BindKey(use.Get(), key);
        return sqlite3_step(use.Get()) == SQLITE_ROW;
    }

    void Write(std::string_view key, const std::function<void(sqlite3_stmt*)>& bindValue) {
        if (!upsert) {
            return;
        }
        StatementUse use(upsert.get());
        BindKey(use.Get(), key);
        // The callback binds parameter 2; the key already holds parameter 1.
        bindValue(use.Get());
        Finish(use.Get(), key);
    }

    void Delete(std::string_view key) {
        if (!remove) {
            return;
        }
        StatementUse use(remove.get());
        BindKey(use.Get(), key);
        Finish(use.Get(), key);
    }

    void DeleteAll() {
        if (connection && sqlite3_exec(connection.get(), "DELETE FROM prefs", nullptr, nullptr,
                                       nullptr) != SQLITE_OK) {
            Warn("cannot clear the preferences: " + LastError());
            return;
        }
        DurableStorage::Persist();
    }

private:
    bool Open(const std::string& path) {
        sqlite3* raw = nullptr;
        const int status = sqlite3_open_v2(path.c_str(), &raw,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // SQLite usually hands back a connection even when opening fails. Owning it before the
        // status check gets it closed and lets LastError read the reason.
        connection.reset(raw);
        if (status != SQLITE_OK) {
            return false;
        }
        // Waits up to two seconds for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(connection.get(), 2000);
        // WAL keeps every commit intact through a killed process; FULL also flushes it to disk.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        return Exec(SCHEMA);
    }

    bool Prepare() {
        // The upsert changes the value of an existing row in place, so a key never has two rows.
        return PrepareOne("SELECT value FROM prefs WHERE key = ?1", select) &&
               PrepareOne(
                   "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   upsert) &&
               PrepareOne("DELETE FROM prefs WHERE key = ?1", remove);
    }

    bool PrepareOne(const char* sql, Statement& into) {
        sqlite3_stmt* raw = nullptr;
        const bool ok = sqlite3_prepare_v3(connection.get(), sql, -1, SQLITE_PREPARE_PERSISTENT,
                                           &raw, nullptr) == SQLITE_OK;
        // SQLite leaves raw null on failure, so a statement that did not compile counts as absent
        // in the methods above.
        into.reset(raw);
        return ok;
    }

    bool Exec(const char* sql) {
        return sqlite3_exec(connection.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    static void BindKey(sqlite3_stmt* statement, std::string_view key) {
        BindText(statement, 1, key);
    }

    void Finish(sqlite3_stmt* statement, std::string_view key) {
        // No transaction is opened around the statement, so reaching SQLITE_DONE also means it has
        // been committed. Deleting a key that does not exist ends here as a success too.
        if (sqlite3_step(statement) != SQLITE_DONE) {
            Warn("cannot store the preference \"" + std::string(key) + "\": " + LastError());
            return;
        }
        DurableStorage::Persist();
    }

    std::string LastError() const {
        return connection ? sqlite3_errmsg(connection.get()) : "out of memory";
    }

    // Declared before the statements so that it is destroyed after them.
    Connection connection;
    Statement select;
    Statement upsert;
    Statement remove;
    bool persistent = false;
};

KeyValueStore::KeyValueStore(const std::filesystem::path& file)
    : file(file), database(std::make_unique<Database>(file)) {}

KeyValueStore::~KeyValueStore() = default;

// The path is worked out on every call and the store is replaced when it differs. A reference from
// an earlier call dies with the old store, so it should not be kept across a change of folder.
KeyValueStore& KeyValueStore::Shared() {
    static std::unique_ptr<KeyValueStore> shared;
    const std::filesystem::path file = DataFolder::Path() / SHARED_FILE_NAME;
    if (!shared || shared->File() != file) {
        shared.reset();  // close the old file before opening the new one
        shared = std::make_unique<KeyValueStore>(file);
    }
    return *shared;
}

bool KeyValueStore::IsPersistent() const {
    return database->IsPersistent();
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    int value = defaultValue;
    database->Read(key, SQLITE_INTEGER, [&](sqlite3_stmt* row) {
        const sqlite3_int64 stored = sqlite3_column_int64(row, 0);
        // Integers in SQLite have 64 bits; a stored 3000000000 does not fit an int and gives the
        // default instead of a wrapped number.
        if (stored >= INT_MIN && stored <= INT_MAX) {
            value = static_cast<int>(stored);
        }
    });
    return value;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    float value = defaultValue;
    database->Read(key, SQLITE_FLOAT, [&](sqlite3_stmt* row) {
        value = static_cast<float>(sqlite3_column_double(row, 0));
    });
    return value;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string value(defaultValue);
    database->Read(key, SQLITE_TEXT, [&](sqlite3_stmt* row) {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form. Using
        // the count keeps any zero bytes inside the string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        value.assign(text != nullptr ? text : "",
                     static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    });
    return value;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    database->Write(key,
                    [value](sqlite3_stmt* statement) { sqlite3_bind_int(statement, 2, value); });
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which would read back as "not a float"; infinities are fine.
    database->Write(key, [value](sqlite3_stmt* statement) {
        sqlite3_bind_double(statement, 2, static_cast<double>(value));
    });
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    database->Write(key, [value](sqlite3_stmt* statement) { BindText(statement, 2, value); });
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return database->Has(key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    database->Delete(key);
}

void KeyValueStore::DeleteAll() {
    database->DeleteAll();
}

}  // namespace Engine
