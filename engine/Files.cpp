/*
 * Reads whole regular files into memory, replaces files by way of a temporary one, and answers
 * questions about paths. The text functions go through the byte ones, so both share the same
 * checks and write steps. File system errors come back as an empty optional, false or a worded
 * reason, and only writing logs them.
 */
#include "engine/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include "engine/Log.h"

namespace fs = std::filesystem;

std::optional<std::vector<uint8_t>> Files::ReadBytes(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> data(static_cast<size_t>(size));
    // An empty file skips the read and yields an empty vector, not nullopt. A file that shrank
    // after it was measured fails here instead of returning partial data.
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) return std::nullopt;
    return data;
}

std::optional<std::string> Files::ReadText(const std::string& path)
{
    std::optional<std::vector<uint8_t>> bytes = ReadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Files::WriteBytes(const std::string& path, const uint8_t* data, size_t size)
{
    const fs::path target(path);
    std::error_code error;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    // The temporary file sits beside the target, so the rename stays within one folder. Process
    // 412 writing "a.json" uses "a.json.tmp412", which keeps two processes off each other's
    // temporary file.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("Files: cannot write ", path, ": ", std::strerror(errno));
        return false;
    }
    size_t written = 0;
    // write may take fewer bytes than asked: if 4096 of 10000 go out, the next pass starts at
    // offset 4096 with 5904 left.
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // The data is flushed before the rename; otherwise a power cut could leave the new name on a
    // file whose contents never reached the disk.
    const bool ok = written == size && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Warning("Files: cannot write ", path, ": ", std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool Files::WriteText(const std::string& path, std::string_view text)
{
    return WriteBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool Files::Exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

std::string Files::WhyUnreadable(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? "there is no such file" : std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (S_ISFIFO(info.st_mode)) return "it is a FIFO, not a regular file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a regular file";
    if (S_ISSOCK(info.st_mode)) return "it is a socket, not a regular file";
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
    return {};
}

bool Files::IsDirectory(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

std::optional<uint64_t> Files::Size(const std::string& path)
{
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    if (error) return std::nullopt;
    return static_cast<uint64_t>(size);
}

bool Files::Remove(const std::string& path)
{
    std::error_code error;
    // False covers both a missing path and a failed removal.
    return fs::remove(path, error);
}

bool Files::CreateDirectories(const std::string& path)
{
    std::error_code error;
    fs::create_directories(path, error);
    // Judged by the error, because create_directories itself returns false when the folder already
    // exists.
    return !error;
}
