/*
 * Keeps typed key-value pairs in a SQLite table, with a map of waiting writes in front of it. A
 * setter puts its entry in mPending and tries at once to commit the whole map; if that fails the
 * map stays, and a later write, flush or Close tries again. Read asks mPending first and the table
 * last, so callers see their own writes before these reach the disk. Open settles whether the
 * session can write, only read, or lives in memory alone. mMutex guards one store's state, and the
 * private helpers that don't lock it count on their caller holding it.
 */
#include "engine/SettingsStore.h"

#include <cctype>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include "engine/Log.h"
#include "engine/Paths.h"

namespace fs = std::filesystem;

namespace {

// Reads wait this long for a lock: in WAL mode readers are only ever held up for a moment. Writes never wait,
// except on Close, where a lost write matters more than a slower exit.
constexpr int READ_WAIT_MS = 5;
constexpr int CLOSE_WAIT_MS = 2000;
// After a write error (full disk, I/O error) the per-frame flush tries again at this pace, not every frame.
constexpr std::chrono::seconds RETRY_INTERVAL{1};

constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, integer INTEGER, real REAL, "
    "text TEXT)";

// The slot stays empty until Default or UseFile fills it, which lets FlushDefault look for a store
// without opening one.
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
        // A null db or a failed prepare leaves stmt null, so users test stmt before stepping it.
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    void BindText(int index, std::string_view text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call;
        // the explicit length means it need not end in a NUL either.
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
};

// Extended result codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517
// (0x205), and 0x205 & 0xff is 5, SQLITE_BUSY.
bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

bool IsDamaged(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

// What the player is told when writes cannot reach the disk.
std::string WriteFailureReason(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY: case SQLITE_PERM: case SQLITE_CANTOPEN: case SQLITE_AUTH: return "the data folder cannot be written";
    case SQLITE_IOERR: return "the disk reports an error";
    default: return sqlite3_errstr(rc);
    }
}

// An empty file is a database yet to be made; anything else starts with SQLite's header.
bool HasDatabaseHeader(const std::string& path)
{
    static constexpr char HEADER[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::ifstream in(path, std::ios::binary);
    char start[sizeof HEADER] = {};
    in.read(start, sizeof start);
    // A file that cannot be opened also yields zero bytes, with failbit but not badbit set, so it
    // passes here and SQLite reports the real error. A file of 1 to 15 bytes is refused below.
    if (in.gcount() == 0) return !in.bad();
    return in.gcount() == sizeof start && std::memcmp(start, HEADER, sizeof HEADER) == 0;
}

bool Exists(const std::string& path)
{
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as existing and its name as
    // taken.
    return fs::exists(fs::symlink_status(path, error));
}

// A URI that reads the file as it stands, without the shared-memory index a WAL database needs; for a database in
// a folder where that index cannot be made.
std::string ImmutableUri(const std::string& path)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // Bytes are read as unsigned so that those above 127 are valid for isalnum and index HEX
    // correctly. A space (0x20) becomes "%20", and an encoded '?' cannot start the query part
    // early.
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 15];
        }
    }
    return uri + "?immutable=1";
}

} // namespace

// [SECTION] The default store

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
    // Replacing the store destroys the old one, whose Close commits what waits before the new file
    // is opened. References taken from Default() earlier are no longer valid.
    slot = std::make_unique<SettingsStore>();
    slot->Open(path);
}

void SettingsStore::FlushDefault()
{
    if (SettingsStore* store = DefaultSlot().get()) {
        std::lock_guard lock(store->mMutex);
        // The unforced flush is used so that RETRY_INTERVAL applies to the per-frame call.
        store->FlushLocked(false);
    }
}

void SettingsStore::CloseDefault() { DefaultSlot().reset(); }

// [SECTION] Opening and closing

SettingsStore::~SettingsStore() { Close(); }

bool SettingsStore::Open(const std::string& path)
{
    // Close takes mMutex itself and std::mutex is not recursive, so it must run before the lock
    // below. It also resets the flags to the state the rest of Open starts from.
    Close();
    std::lock_guard lock(mMutex);
    mPath = path;
    mNotices.clear();
    std::error_code error;
    const fs::path parent = fs::path(path).parent_path();
    // A failure here is not checked, because opening the database then fails and gives the reason.
    if (!parent.empty()) fs::create_directories(parent, error);

    std::string why;                                 // why writes will not land, or why the file cannot be read
    OPENED opened = OpenDatabase(path, false, why);
    if (opened == OPENED::FAILED) {
        CloseDatabase();
        // The read-only try gets its own reason so that the first one, why writing failed,
        // survives for StopSaving.
        std::string readWhy;
        opened = OpenDatabase(path, true, readWhy);  // keep what the player has, even if it cannot grow
        if (opened == OPENED::BROKEN) why = readWhy;
    }
    if (opened == OPENED::BROKEN) {
        CloseDatabase();
        if (std::optional<std::string> aside = KeepAside(path)) {
            Log::Error("SettingsStore: ", path, " cannot be read (", why, "); it is kept as ", *aside,
                       " and a fresh store is started");
            mNotices.push_back("Your saved data could not be read. It is kept as " +
                               fs::path(*aside).filename().string() + " and the game starts afresh.");
            opened = OpenDatabase(path, false, why);
            // A fresh file that also proves broken is not moved aside in turn; the session goes on
            // in memory.
            if (opened == OPENED::BROKEN) opened = OPENED::FAILED;
        } else {
            Log::Error("SettingsStore: ", path, " cannot be read (", why, ") nor moved aside; it is left as it is");
            mNotices.push_back("Your saved data could not be read; it is left as it is.");
            opened = OPENED::FAILED;
            why = "the data folder cannot be written";
        }
    }
    switch (opened) {
    case OPENED::WRITABLE: break;
    case OPENED::READ_ONLY:
        mReadOnly = true;
        StopSaving(why);
        break;
    case OPENED::BROKEN: case OPENED::FAILED:
        CloseDatabase();
        mReadOnly = true;                            // memory alone holds this session's writes
        StopSaving(why);
        break;
    }
    // A read-only database counts as open too; IsSaving tells the two apart.
    return mDb != nullptr;
}

// Sorts what it finds into the four OPENED results. On BROKEN or FAILED mDb may still hold a
// handle, since sqlite3_open_v2 can hand one out with an error, so the caller runs CloseDatabase
// before trying again.
SettingsStore::OPENED SettingsStore::OpenDatabase(const std::string& path, bool readOnly, std::string& why)
{
    std::error_code error;
    const bool exists = Exists(path);
    if (exists && !fs::is_regular_file(path, error)) {
        why = "it is not a file";
        return OPENED::BROKEN;
    }
    if (readOnly && !exists) return OPENED::FAILED;  // nothing stored yet, and nowhere to store it
    if (exists && !HasDatabaseHeader(path)) {
        // Caught before SQLite opens it: told it is not a database, SQLite would delete its -wal on closing.
        why = "file is not a database";
        return OPENED::BROKEN;
    }
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &mDb, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(mDb, 1);
        sqlite3_busy_timeout(mDb, READ_WAIT_MS);
        // WAL keeps committed writes through a crash of this process; FULL also syncs each commit for power loss.
        if (!readOnly) rc = Exec("PRAGMA journal_mode=WAL");
        // A lock met while switching to WAL does not end the opening; the next steps go on in the
        // journal mode the file already has.
        if (rc == SQLITE_OK || IsBusy(rc)) rc = Exec("PRAGMA synchronous=FULL");
        if (rc == SQLITE_OK) rc = CheckDatabase(why);
    }
    // The first handle is closed before mDb is overwritten by the second open.
    if (readOnly && ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_READONLY)) {
        // A WAL database whose shared index cannot be made beside it (a read-only folder): read it as it stands.
        CloseDatabase();
        rc = sqlite3_open_v2(ImmutableUri(path).c_str(), &mDb, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
        if (rc == SQLITE_OK) rc = CheckDatabase(why);
    }
    if (IsDamaged(rc)) {
        // CheckDatabase has already filled why when the page check found the damage; otherwise
        // SQLite's own message is used.
        if (why.empty()) why = mDb ? sqlite3_errmsg(mDb) : sqlite3_errstr(rc);
        return OPENED::BROKEN;
    }
    if (rc != SQLITE_OK && !IsBusy(rc)) {            // busy: another process is at it, which is no damage
        why = WriteFailureReason(rc);
        return OPENED::FAILED;
    }
    // SQLite may open a write-protected file read-only even when asked for read and write, so the
    // handle is asked instead of trusting the flags.
    const bool writable = !readOnly && sqlite3_db_readonly(mDb, "main") == 0;
    if (writable) Exec(CREATE_TABLE);                // if busy, the first commit makes it
    // While this is false Read answers "absent" without querying, which spares a warning for each
    // key of a database that has no table yet.
    mTableReady = HasTable();
    if (!writable) {
        why = "the data folder cannot be written";
        return OPENED::READ_ONLY;
    }
    return OPENED::WRITABLE;
}

int SettingsStore::CheckDatabase(std::string& why)
{
    // A damaged file opens, and may even answer its first page; a check of every page is cheap at this size.
    Statement s(mDb, "PRAGMA quick_check");
    // quick_check answers a single row "ok" for a sound file and otherwise rows that describe the
    // problems, of which the first is kept.
    const int rc = s.stmt ? sqlite3_step(s.stmt) : sqlite3_extended_errcode(mDb);
    if (rc != SQLITE_ROW) return rc;
    const unsigned char* text = sqlite3_column_text(s.stmt, 0);
    const std::string result = text ? reinterpret_cast<const char*>(text) : "";
    if (result == "ok") return SQLITE_OK;
    why = "damaged: " + result;
    // The statement itself succeeded, so the damage is turned into an error code that IsDamaged
    // recognises.
    return SQLITE_CORRUPT;
}

bool SettingsStore::HasTable() const
{
    Statement s(mDb, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'settings'");
    const int rc = s.stmt ? sqlite3_step(s.stmt) : SQLITE_ERROR;
    return rc == SQLITE_ROW || rc != SQLITE_DONE;    // unsure: let reads try
}

void SettingsStore::CloseDatabase()
{
    // sqlite3_close refuses while statements are unfinalised, so no Statement may be alive when
    // this runs.
    if (mDb) sqlite3_close(mDb);
    mDb = nullptr;
    mTableReady = false;
}

std::optional<std::string> SettingsStore::KeepAside(const std::string& path)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".broken-" + stamp;
    std::string aside = base;
    // The three names are tested together so that the database and its companions share one
    // suffix. If the base name is taken, "-2" is tried, then "-3" and so on.
    for (int n = 2; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n) aside = base + "-" + std::to_string(n);

    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        Log::Warning("SettingsStore: cannot move ", path, " aside: ", error.message());
        return std::nullopt;
    }
    // The -wal file holds committed writes of that file; left behind, a fresh database would take them as its own.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, aside + suffix, error);
        if (error) {
            // Logged before the next rename, which reuses error.
            Log::Warning("SettingsStore: cannot move ", path, suffix, " aside: ", error.message());
            fs::rename(aside, path, error);
            return std::nullopt;
        }
    }
    return aside;
}

void SettingsStore::StopSaving(const std::string& reason, const std::string& detail)
{
    // One outage gives one log line and one notice, however many writes fail. FlushLocked sets
    // mSaving again after a success, so a later outage is reported anew.
    if (!mSaving) return;
    mSaving = false;
    Log::Error("SettingsStore: cannot write ", mPath, " (", reason, detail.empty() ? "" : ": ", detail,
               "); this session's changes are kept in memory only");
    mNotices.push_back("Your progress is not being saved: " + reason + ".");
}

void SettingsStore::Close()
{
    std::lock_guard lock(mMutex);
    // A waiting delete-all counts as one change: three entries and a delete-all make 4.
    const size_t waiting = mPending.size() + (mPendingDeleteAll ? 1 : 0);
    if (waiting > 0 && mDb && !mReadOnly) {
        std::string error;
        // This is the last try: whatever the result, the waiting entries are dropped below.
        const int rc = Commit(CLOSE_WAIT_MS, error);
        if (rc == SQLITE_OK) {
            if (mBusy) Log::Info("SettingsStore: the writes that waited for ", mPath, " are saved");
        } else {
            Log::Error("SettingsStore: ", waiting, " changes could not be saved to ", mPath, ": ", error);
        }
    } else if (waiting > 0 && !mPath.empty()) {
        // Reached without a writable database. A store that was never given a path says nothing.
        Log::Warning("SettingsStore: ", waiting, " changes of this session were not saved to ", mPath);
    }
    CloseDatabase();
    // All state but mPath and mNotices goes back to its initial value, so the same object can be
    // opened again and notices can still be taken after closing.
    mPending.clear();
    mPendingDeleteAll = false;
    mReadOnly = false;
    mSaving = true;
    mBusy = false;
}

bool SettingsStore::IsOpen() const
{
    std::lock_guard lock(mMutex);
    return mDb != nullptr;
}

bool SettingsStore::IsSaving() const
{
    std::lock_guard lock(mMutex);
    return mSaving;
}

bool SettingsStore::HasPendingWrites() const
{
    std::lock_guard lock(mMutex);
    return !mPending.empty() || mPendingDeleteAll;
}

std::string SettingsStore::TakeNotice()
{
    std::lock_guard lock(mMutex);
    if (mNotices.empty()) return {};
    // Notices come out oldest first.
    std::string notice = std::move(mNotices.front());
    mNotices.erase(mNotices.begin());
    return notice;
}

// [SECTION] Writing

int SettingsStore::Exec(const char* sql, std::string* error) const
{
    char* message = nullptr;
    const int rc = sqlite3_exec(mDb, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    // The message is allocated by SQLite and must be freed by it; it is null on success, which
    // sqlite3_free accepts.
    sqlite3_free(message);
    return rc;
}

// An empty value stands for a deletion, so deletes wait and commit in the same way as sets.
void SettingsStore::Write(std::string_view key, std::optional<Value> value)
{
    std::lock_guard lock(mMutex);
    // The last write of a key wins: setting 1 and then 2 while the file is locked leaves one
    // entry, holding 2.
    mPending.insert_or_assign(std::string(key), std::move(value));
    FlushLocked(false);
}

bool SettingsStore::Flush()
{
    std::lock_guard lock(mMutex);
    return FlushLocked(true);
}

// The caller holds mMutex. Returns true only when nothing is left waiting; force skips the pause
// after a write error, but not the read-only test.
bool SettingsStore::FlushLocked(bool force)
{
    if (mPending.empty() && !mPendingDeleteAll) return true;
    if (!mDb || mReadOnly) return false;
    // After a failure at 0 s, a call at 0.4 s returns at once and one at 1 s tries again. The
    // pause applies only while mSaving is false, so a lock does not start it.
    if (!force && !mSaving && Clock::now() - mLastFailure < RETRY_INTERVAL) return false;
    std::string error;
    const int rc = Commit(0, error);
    if (rc == SQLITE_OK) {
        if (mBusy) Log::Info("SettingsStore: the writes that waited for ", mPath, " are saved");
        if (!mSaving) Log::Info("SettingsStore: ", mPath, " can be written again; progress is saved");
        mBusy = false;
        mSaving = true;
        return true;
    }
    // A lock is not a failure: mSaving and mLastFailure stay as they are and the next call tries
    // again. mBusy keeps the warning to one per wait.
    if (IsBusy(rc)) {
        if (!mBusy) Log::Warning("SettingsStore: ", mPath, " is locked by another process; writes wait in memory until it lets go");
        mBusy = true;
        return false;
    }
    mLastFailure = Clock::now();
    StopSaving(WriteFailureReason(rc), error);
    return false;
}

int SettingsStore::Commit(int waitMs, std::string& error)
{
    // Everything waiting goes in one transaction: it lands whole or not at all, and a kill keeps the last one.
    sqlite3_busy_timeout(mDb, waitMs);
    // IMMEDIATE takes the write lock at the start, so another process's lock shows up here, before
    // any row is touched. With waitMs 0 it is reported at once.
    int rc = Exec("BEGIN IMMEDIATE", &error);
    if (rc == SQLITE_OK && !mTableReady && (rc = Exec(CREATE_TABLE, &error)) == SQLITE_OK) mTableReady = true;
    if (rc == SQLITE_OK && mPendingDeleteAll) rc = Exec("DELETE FROM settings", &error);
    if (rc == SQLITE_OK && !mPending.empty()) {
        // Both statements live in this block, so they are finalised before COMMIT or ROLLBACK
        // runs.
        Statement upsert(mDb, "INSERT INTO settings (key, kind, integer, real, text) VALUES (?1, ?2, ?3, ?4, ?5) "
                              "ON CONFLICT(key) DO UPDATE SET kind = ?2, integer = ?3, real = ?4, text = ?5");
        Statement erase(mDb, "DELETE FROM settings WHERE key = ?1");
        if (!upsert.stmt || !erase.stmt) rc = sqlite3_extended_errcode(mDb);
        for (auto it = mPending.begin(); rc == SQLITE_OK && it != mPending.end(); ++it) {
            sqlite3_stmt* stmt = it->second ? upsert.stmt : erase.stmt;
            // A statement that has been stepped must be reset before its parameters can be bound
            // again.
            sqlite3_reset(stmt);
            // SQLITE_STATIC skips the copy; the bytes belong to the mPending entry, which stays
            // untouched until after the commit.
            sqlite3_bind_text(stmt, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
            if (const std::optional<Value>& v = it->second) {
                // All value columns are bound for every kind, so an upsert leaves nothing behind
                // from a key's former type.
                sqlite3_bind_int(stmt, 2, static_cast<int>(v->kind));
                sqlite3_bind_int64(stmt, 3, v->integer);
                sqlite3_bind_double(stmt, 4, v->real);
                sqlite3_bind_text(stmt, 5, v->text.data(), static_cast<int>(v->text.size()), SQLITE_STATIC);
            }
            rc = sqlite3_step(stmt);
            rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(mDb);
        }
        // The message is read before ROLLBACK, which would replace it.
        if (rc != SQLITE_OK) error = sqlite3_errmsg(mDb);
    }
    if (rc == SQLITE_OK) rc = Exec("COMMIT", &error);
    // Some errors, such as a full disk, can make SQLite roll back by itself, and a failed BEGIN
    // opens nothing; autocommit is then on and ROLLBACK would only fail.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(mDb)) Exec("ROLLBACK");
    sqlite3_busy_timeout(mDb, READ_WAIT_MS);
    if (rc == SQLITE_OK) {
        // Cleared only once COMMIT has succeeded; after an error the same entries serve the next
        // try.
        mPending.clear();
        mPendingDeleteAll = false;
    }
    return rc;
}

// The number is stored in real as well, but kind decides what is read: after SetInt of 3, GetFloat
// with default 1.5 answers 1.5.
void SettingsStore::SetInt(std::string_view key, int32_t value) { Write(key, Value{KIND::INT, value, static_cast<double>(value), {}}); }

void SettingsStore::SetFloat(std::string_view key, float value) { Write(key, Value{KIND::FLOAT, 0, value, {}}); }

void SettingsStore::SetString(std::string_view key, std::string_view value)
{
    Write(key, Value{KIND::STRING, 0, 0.0, std::string(value)});
}

void SettingsStore::DeleteKey(std::string_view key) { Write(key, std::nullopt); }

void SettingsStore::DeleteAll()
{
    std::lock_guard lock(mMutex);
    // Earlier waiting writes would be wiped anyway. If a is waiting, then DeleteAll and a write of
    // b follow, only b is left in the table.
    mPending.clear();
    mPendingDeleteAll = true;
    FlushLocked(false);
}

// [SECTION] Reading

std::optional<SettingsStore::Value> SettingsStore::Read(std::string_view key) const
{
    std::lock_guard lock(mMutex);
    // A waiting deletion is found here as an empty value and returned as absent, so the old row in
    // the table is not seen.
    if (auto it = mPending.find(key); it != mPending.end()) return it->second;
    // With a delete-all waiting, the rows still in the table no longer count.
    if (mPendingDeleteAll || !mDb || !mTableReady) return std::nullopt;
    Statement s(mDb, "SELECT kind, integer, real, text FROM settings WHERE key = ?1");
    if (!s.stmt) {
        Log::Warning("SettingsStore: cannot read ", key, ": ", sqlite3_errmsg(mDb));
        return std::nullopt;
    }
    s.BindText(1, key);
    // Waits up to READ_WAIT_MS for a lock; past that the key is reported as absent, with a
    // warning, and the getters answer their default.
    const int rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) Log::Warning("SettingsStore: cannot read ", key, ": ", sqlite3_errmsg(mDb));
        return std::nullopt;
    }
    Value value{static_cast<KIND>(sqlite3_column_int(s.stmt, 0)), sqlite3_column_int64(s.stmt, 1),
                sqlite3_column_double(s.stmt, 2), {}};
    // The text belongs to the statement and is copied before s finalises it. The byte count is
    // asked after the text, as SQLite advises, and keeps embedded NULs.
    if (const unsigned char* text = sqlite3_column_text(s.stmt, 3))
        value.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s.stmt, 3)));
    return value;
}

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

// True whatever the type, so a getter of another type may still answer its default.
bool SettingsStore::HasKey(std::string_view key) const { return Read(key).has_value(); }
