// SettingsStore — the typed key-value settings store over SQLite. Each write is one transaction in WAL mode, so
// a process killed at any moment keeps every write that returned.
//
// It never loses what it was given and never holds up a frame:
// - a database that cannot be read (not a database, damaged, a folder in its place) is moved aside as
//   "<file>.broken-YYYYMMDD-HHMMSS" (with its -wal and -shm files) and a fresh one is started;
// - a database that cannot be written (read-only folder or file, full disk, I/O error) is read as it stands, and
//   what is written this session is kept in memory, so reads still answer it;
// - a database another process has locked does not wait: the write is kept in memory (reads see it) and lands on
//   a later write, a Flush, the per-frame FlushDefault, or Close.
// Either of the first two leaves one line for the player, taken once with TakeNotice.
//
// The game uses the default store (settings.db in the persistent data folder, opened on first use); tests open
// their own with Open or point the default elsewhere with UseFile.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

class SettingsStore {
public:
    static SettingsStore& Default();
    static void UseFile(const std::string& path);     // reopens the default store on that file
    static void FlushDefault();                       // once per frame: free unless writes wait; opens nothing
    static void CloseDefault();                       // saves what waits; the next Default() opens it again

    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // True when a database is open, to read and write or to read only; false leaves a store in memory alone.
    bool Open(const std::string& path);
    void Close();                                     // saves what waits first, waiting a while for a lock
    bool IsOpen() const;
    bool IsSaving() const;                            // false while writes stay in memory for want of a disk
    bool HasPendingWrites() const;
    bool Flush();                                     // tries now, never waits; true when nothing is left waiting

    // The next line for the player (their saved data was kept aside, or progress is not being saved), each given
    // once; empty when there is none. Meant for the window: the app asks after start-up and shows what it gets.
    std::string TakeNotice();

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

private:
    enum class KIND : int32_t { INT = 0, FLOAT = 1, STRING = 2 };
    enum class OPENED : int32_t { WRITABLE, READ_ONLY, BROKEN, FAILED };
    struct Value { KIND kind; int64_t integer; double real; std::string text; };
    using Clock = std::chrono::steady_clock;

    OPENED OpenDatabase(const std::string& path, bool readOnly, std::string& why);
    int CheckDatabase(std::string& why);
    bool HasTable() const;
    void CloseDatabase();
    std::optional<std::string> KeepAside(const std::string& path);
    void StopSaving(const std::string& reason, const std::string& detail = "");
    void Write(std::string_view key, std::optional<Value> value);
    bool FlushLocked(bool force);
    int Commit(int waitMs, std::string& error);
    std::optional<Value> Read(std::string_view key) const;
    int Exec(const char* sql, std::string* error = nullptr) const;

    mutable std::mutex mMutex;                        // the old store was safe from any thread; this one stays so
    sqlite3* mDb = nullptr;
    std::string mPath;
    bool mReadOnly = false;                           // the database is read only, or there is none: memory holds the writes
    bool mTableReady = false;
    bool mSaving = true;
    bool mBusy = false;                               // the last try met another process's lock
    Clock::time_point mLastFailure{};
    std::map<std::string, std::optional<Value>, std::less<>> mPending;   // absent: deleted
    bool mPendingDeleteAll = false;                   // goes before mPending's entries
    std::vector<std::string> mNotices;
};
