// Files — whole-file reads and writes. Reads answer nothing when the file cannot be read; writes go to a
// temporary file that is renamed into place, so a crash never leaves half a file under the real name.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Files {
public:
    // Reads only regular files: a FIFO or a device would block the reader or never end.
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
    static std::optional<std::string> ReadText(const std::string& path);
    static bool WriteBytes(const std::string& path, const uint8_t* data, size_t size);
    static bool WriteBytes(const std::string& path, const std::vector<uint8_t>& data) { return WriteBytes(path, data.data(), data.size()); }
    static bool WriteText(const std::string& path, std::string_view text);
    static bool Exists(const std::string& path);
    // Why `path` cannot be read as a file, in words for a message ("there is no such file", "it is a folder",
    // "it is a FIFO, not a regular file", the system's reason), or empty when it can. Looks without opening it.
    static std::string WhyUnreadable(const std::string& path);
    static bool IsDirectory(const std::string& path);
    static std::optional<uint64_t> Size(const std::string& path);
    static bool Remove(const std::string& path);
    static bool CreateDirectories(const std::string& path);
};
