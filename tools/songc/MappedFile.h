// MappedFile — a file's bytes read in place from the page cache: a big file costs neither a copy nor fresh
// memory to hold one, which on a machine that hands memory out page by page is most of what reading it costs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    ~MappedFile() { Unmap(); }

    // Maps a regular file whole; false for anything else (a pipe, a device, a file that cannot be opened), which
    // the caller then reads the ordinary way. An empty file maps as empty bytes.
    bool Map(const std::string& path);
    void Unmap();
    std::span<const uint8_t> Bytes() const { return {mData, mSize}; }

private:
    const uint8_t* mData = nullptr;
    size_t mSize = 0;
    bool mMapped = false;
};
