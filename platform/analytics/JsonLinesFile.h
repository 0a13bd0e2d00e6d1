// JsonLinesFile — an append-only file of JSON lines, bounded by rotation: past its size limit the file becomes
// "<name>.1" (the older ones move up, the oldest beyond the kept count goes) and a new one starts. Every line is
// written whole with one write call, so a killed process leaves complete lines; a torn tail found when the file
// is opened (a line without its end) is cut off before anything is added. Not thread-safe: one writer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonLinesFile {
public:
    JsonLinesFile() = default;
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // `maxBytes` bounds one file; `keepOld` rotated files are kept beside it (0: the file starts over).
    bool Open(const std::string& path, size_t maxBytes, int keepOld);
    void Close();
    bool IsOpen() const { return mFd >= 0; }
    // `line` without its line end; false when it could not be written (the reason is logged once).
    bool Append(std::string_view line);
    const std::string& GetPath() const { return mPath; }

    // The complete lines of a file, oldest first; a torn last line is left out. Nothing for a missing file.
    static std::vector<std::string> ReadLines(const std::string& path);
    // The same over the rotated files and then the current one: the whole kept history in order.
    static std::vector<std::string> ReadHistory(const std::string& path, int keepOld);
    // Cuts a torn tail off `path`; false when the file could not be read or cut.
    static bool CutTornTail(const std::string& path);

private:
    bool Rotate();
    bool OpenFd();

    std::string mPath;
    size_t mMaxBytes = 0;
    int mKeepOld = 0;
    int mFd = -1;
    uint64_t mSize = 0;
    bool mFailureLogged = false;
    std::string mBuffer;                      // line plus its end: one write call
};
