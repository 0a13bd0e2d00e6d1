#include "engine/SettingsStore.h"

#include <filesystem>
#include <sqlite3.h>
#include "engine/Log.h"
#include "engine/Paths.h"

namespace {

std::unique_ptr<SettingsStore>& DefaultSlot()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}

// A prepared statement that finalises itself.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql)
    {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            Log::Warning("SettingsStore: ", sqlite3_errmsg(db));
            stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt); }
    void BindText(int index, std::string_view text)
    {
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
};

} // namespace

SettingsStore& SettingsStore::Default()
{
    auto& slot = DefaultSlot();
    if (!slot) {
        slot = std::make_unique<SettingsStore>();
        slot->Open(Paths::Join(Paths::PersistentDataFolder(), "settings.db"));
    }
    return *slot;
}

void SettingsStore::UseFile(const std::string& path)
{
    auto& slot = DefaultSlot();
    slot = std::make_unique<SettingsStore>();
    slot->Open(path);
}

SettingsStore::~SettingsStore() { Close(); }

bool SettingsStore::Open(const std::string& path)
{
    Close();
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        Log::Error("SettingsStore: cannot open ", path, ": ", mDb ? sqlite3_errmsg(mDb) : "out of memory");
        sqlite3_close(mDb);
        mDb = nullptr;
        return false;
    }
    sqlite3_busy_timeout(mDb, 2000);
    // WAL keeps committed writes through a crash of this process; FULL also syncs each commit for power loss.
    const bool ok = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
                    Exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                         "integer INTEGER, real REAL, text TEXT)");
    if (!ok) {
        Close();
        return false;
    }
    mPath = path;
    return true;
}

void SettingsStore::Close()
{
    if (mDb) sqlite3_close(mDb);
    mDb = nullptr;
}

bool SettingsStore::Exec(const char* sql) const
{
    char* message = nullptr;
    if (sqlite3_exec(mDb, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        Log::Error("SettingsStore: ", message ? message : "failed", " (", sql, ")");
        sqlite3_free(message);
        return false;
    }
    return true;
}

void SettingsStore::Write(std::string_view key, KIND kind, int64_t integer, double real, std::string_view text)
{
    // One statement is one implicit transaction: the row is either the old one or the new one.
    Statement s(mDb, "INSERT INTO settings (key, kind, integer, real, text) VALUES (?1, ?2, ?3, ?4, ?5) "
                     "ON CONFLICT(key) DO UPDATE SET kind = ?2, integer = ?3, real = ?4, text = ?5");
    if (!s.stmt) return;
    s.BindText(1, key);
    sqlite3_bind_int(s.stmt, 2, static_cast<int>(kind));
    sqlite3_bind_int64(s.stmt, 3, integer);
    sqlite3_bind_double(s.stmt, 4, real);
    s.BindText(5, text);
    if (sqlite3_step(s.stmt) != SQLITE_DONE) Log::Error("SettingsStore: cannot write ", key, ": ", sqlite3_errmsg(mDb));
}

std::optional<SettingsStore::Value> SettingsStore::Read(std::string_view key) const
{
    Statement s(mDb, "SELECT kind, integer, real, text FROM settings WHERE key = ?1");
    if (!s.stmt) return std::nullopt;
    s.BindText(1, key);
    if (sqlite3_step(s.stmt) != SQLITE_ROW) return std::nullopt;
    Value value{static_cast<KIND>(sqlite3_column_int(s.stmt, 0)), sqlite3_column_int64(s.stmt, 1),
                sqlite3_column_double(s.stmt, 2), {}};
    if (const unsigned char* text = sqlite3_column_text(s.stmt, 3))
        value.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s.stmt, 3)));
    return value;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) { Write(key, KIND::INT, value, value, {}); }

void SettingsStore::SetFloat(std::string_view key, float value) { Write(key, KIND::FLOAT, 0, value, {}); }

void SettingsStore::SetString(std::string_view key, std::string_view value) { Write(key, KIND::STRING, 0, 0.0, value); }

// A key read as another type than it was written answers the default, as the stores games are used to do.
int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const
{
    std::optional<Value> v = Read(key);
    return v && v->kind == KIND::INT ? static_cast<int32_t>(v->integer) : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    std::optional<Value> v = Read(key);
    return v && v->kind == KIND::FLOAT ? static_cast<float>(v->real) : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    std::optional<Value> v = Read(key);
    return v && v->kind == KIND::STRING ? v->text : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const { return Read(key).has_value(); }

void SettingsStore::DeleteKey(std::string_view key)
{
    Statement s(mDb, "DELETE FROM settings WHERE key = ?1");
    if (!s.stmt) return;
    s.BindText(1, key);
    sqlite3_step(s.stmt);
}

void SettingsStore::DeleteAll() { if (mDb) Exec("DELETE FROM settings"); }
