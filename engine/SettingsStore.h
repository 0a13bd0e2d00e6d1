// SettingsStore — the typed key-value settings store over SQLite. Each write is one transaction in WAL mode, so
// a process killed at any moment keeps every write that returned.
//
// The game uses the default store (settings.db in the persistent data folder, opened on first use); tests open
// their own with Open or point the default elsewhere with UseFile.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

class SettingsStore {
public:
    static SettingsStore& Default();
    static void UseFile(const std::string& path);     // reopens the default store on that file

    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return mDb != nullptr; }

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
    struct Value { KIND kind; int64_t integer; double real; std::string text; };
    void Write(std::string_view key, KIND kind, int64_t integer, double real, std::string_view text);
    std::optional<Value> Read(std::string_view key) const;
    bool Exec(const char* sql) const;

    sqlite3* mDb = nullptr;
    std::string mPath;
};
