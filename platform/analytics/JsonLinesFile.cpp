/*
 * Appends lines to one file and rotates it by size, and reads such files back. Open cuts a torn
 * tail, then OpenFd takes the existing size as the starting count, so the limit spans runs. Append
 * advances mSize only after a complete write, which makes it the offset where the last whole line
 * ends. The static readers need no open object and rely on the same rule: a line counts only once
 * its line end is there.
 */
#include "platform/analytics/JsonLinesFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "engine/Files.h"
#include "engine/Log.h"

namespace {

std::string Rotated(const std::string& path, int index) { return path + "." + std::to_string(index); }

} // namespace

JsonLinesFile::~JsonLinesFile() { Close(); }

bool JsonLinesFile::Open(const std::string& path, size_t maxBytes, int keepOld)
{
    Close();
    mPath = path;
    mMaxBytes = maxBytes;
    mKeepOld = keepOld < 0 ? 0 : keepOld;
    mFailureLogged = false;
    CutTornTail(path);
    return OpenFd();
}

bool JsonLinesFile::OpenFd()
{
    mFd = ::open(mPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (mFd < 0) {
        Log::Warning("Analytics: cannot open ", mPath, ": ", std::strerror(errno));
        return false;
    }
    struct stat info{};
    mSize = ::fstat(mFd, &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
    return true;
}

void JsonLinesFile::Close()
{
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
}

bool JsonLinesFile::Append(std::string_view line)
{
    if (mFd < 0) return false;
    mBuffer.assign(line);
    mBuffer.push_back('\n');
    // Rotates before writing, so a line is never split over two files. With a limit of 100 and 90
    // bytes present, a 10-character line makes 101 with its end and rotates. An empty file is
    // exempt, letting an oversized line through, and a limit of 0 turns rotation off.
    if (mMaxBytes > 0 && mSize > 0 && mSize + mBuffer.size() > mMaxBytes && !Rotate()) return false;
    const ssize_t written = ::write(mFd, mBuffer.data(), mBuffer.size());
    if (written == static_cast<ssize_t>(mBuffer.size())) {
        mSize += mBuffer.size();
        return true;
    }
    if (!mFailureLogged) {
        Log::Warning("Analytics: cannot write ", mPath, ": ", written < 0 ? std::strerror(errno) : "short write");
        mFailureLogged = true;
    }
    // A short write leaves a torn line: cut it now, so the next line starts on its own.
    if (written > 0 && ::ftruncate(mFd, static_cast<off_t>(mSize)) != 0) {
        // The torn piece could not be removed, so the file is closed to keep later lines from
        // joining it. Append then returns false until Open is called again.
        Close();
        return false;
    }
    return false;
}

bool JsonLinesFile::Rotate()
{
    Close();
    if (mKeepOld == 0) {
        std::remove(mPath.c_str());
    } else {
        // Works from the oldest down so no rename overwrites a file still needed. Keeping 3: .3 is
        // deleted, .2 becomes .3, .1 becomes .2 and the current file becomes .1. Gaps are normal
        // early on, so failed renames are ignored.
        std::remove(Rotated(mPath, mKeepOld).c_str());
        for (int i = mKeepOld - 1; i >= 1; --i) std::rename(Rotated(mPath, i).c_str(), Rotated(mPath, i + 1).c_str());
        std::rename(mPath.c_str(), Rotated(mPath, 1).c_str());
    }
    return OpenFd();
}

std::vector<std::string> JsonLinesFile::ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    const std::optional<std::string> text = Files::ReadText(path);
    if (!text) return lines;
    size_t start = 0;
    for (size_t end = text->find('\n'); end != std::string::npos; end = text->find('\n', start)) {
        // Blank lines are skipped: "a\n\nb\nc" yields a and b, with c left out as torn.
        if (end > start) lines.emplace_back(text->substr(start, end - start));
        start = end + 1;
    }
    return lines;                                   // what follows the last line end is a torn line
}

std::vector<std::string> JsonLinesFile::ReadHistory(const std::string& path, int keepOld)
{
    std::vector<std::string> lines;
    // The highest number is the oldest file, so counting down gives chronological order. Missing
    // files add nothing.
    for (int i = keepOld; i >= 1; --i) {
        std::vector<std::string> old = ReadLines(Rotated(path, i));
        lines.insert(lines.end(), std::make_move_iterator(old.begin()), std::make_move_iterator(old.end()));
    }
    std::vector<std::string> current = ReadLines(path);
    lines.insert(lines.end(), std::make_move_iterator(current.begin()), std::make_move_iterator(current.end()));
    return lines;
}

bool JsonLinesFile::CutTornTail(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // A file that does not exist has no tail to cut and counts as success.
    if (fd < 0) return errno == ENOENT;
    struct stat info{};
    bool ok = ::fstat(fd, &info) == 0;
    off_t keep = ok ? info.st_size : 0;
    // Back from the end in blocks to the last line end.
    char block[4096];
    while (ok && keep > 0) {
        // Searching backwards reads little of a long file. For 10,000 bytes the first block starts
        // at 5,904, and earlier blocks are read only if it holds no line end.
        const off_t from = keep > static_cast<off_t>(sizeof(block)) ? keep - static_cast<off_t>(sizeof(block)) : 0;
        const ssize_t got = ::pread(fd, block, static_cast<size_t>(keep - from), from);
        if (got != keep - from) { ok = false; break; }
        const void* last = memrchr(block, '\n', static_cast<size_t>(got));
        // Keeps the line end itself, hence the + 1. If no block has one, keep reaches 0 and the
        // whole file is emptied.
        if (last) { keep = from + (static_cast<const char*>(last) - block) + 1; break; }
        keep = from;
    }
    if (ok && keep != info.st_size) {
        Log::Warning("Analytics: ", path, " ended in a torn line; it is cut off");
        ok = ::ftruncate(fd, keep) == 0;
    }
    ::close(fd);
    return ok;
}
