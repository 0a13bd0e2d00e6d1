/*
 * Checks a path, turns it into a song record, and handles the note cache kept under the song's ID.
 * The ID comes from the path alone, so importing the same path again gives the same ID, while a
 * moved or renamed file counts as another song.
 */
#include "game/import/SongImport.h"
#include <filesystem>
#include <openssl/sha.h>
#include "engine/Files.h"
#include "engine/Log.h"
#include "game/content/BeatDetector.h"
#include "game/data/SongCategory.h"
#include "game/import/FileListing.h"

namespace fs = std::filesystem;

std::string SongImport::PathToID(std::string_view value)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(value.data()), value.size(), digest);
    static const char HEX[] = "0123456789abcdef";
    std::string id;
    id.reserve(2 * SHA_DIGEST_LENGTH);
    // Each byte gives two digits, high half first: 0xA7 becomes "a7".
    for (unsigned char byte : digest) {
        id += HEX[byte >> 4];
        id += HEX[byte & 15];
    }
    return id;
}

SongInfoPtr SongImport::MakeSongInfo(const std::string& path)
{
    const std::string name = FileListing::Stem(path);
    const std::string file = FileListing::FileName(path);
    std::error_code error;
    // The file system reads a path only up to a NUL, so with one inside, the file checked below
    // would differ from the path stored.
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) {
        Log::Warning("SongImport: not importing '", path, "': not an absolute path");
        return nullptr;
    }
    // The comparison is case-sensitive, so "A.MP3" is refused, and a bare ".mp3" fails on its
    // size. The substr below relies on this check when it cuts four characters.
    if (file.size() <= 4 || file.compare(file.size() - 4, 4, FileListing::SONG_EXTENSION) != 0) {
        Log::Warning("SongImport: not importing '", path, "': only .mp3 files can be imported");
        return nullptr;
    }
    if (!fs::is_regular_file(path, error)) {
        Log::Warning("SongImport: not importing '", path, "': ", error ? error.message() : "not a regular file");
        return nullptr;
    }
    auto song = std::make_shared<SongInfo>();
    song->ID = PathToID(path);
    song->Name = name;
    song->Category = CATEGORY;
    // The folder is absolute, so the address has four slashes; the audio is the address plus ".mp3".
    song->Path = std::string(ADDRESS_PREFIX) + path.substr(0, path.size() - 4);
    song->Tag = "hidden";
    song->Locked = false;
    song->ObstacleMax = Config::Remote.Obstacle.Max;
    song->ObstacleThrowDuration = Config::Remote.Obstacle.ThrowDuration;
    return song;
}

std::vector<std::string> SongImport::ImportedPaths(const SongInfoList& songs)
{
    std::vector<std::string> paths;
    for (const SongInfoPtr& song : songs)
        if (song && SongCategory::IsMySong(song->Category)) paths.push_back(song->Path);
    return paths;
}

bool SongImport::DeleteNoteCache(const std::string& songId)
{
    // PathToID never yields an empty ID or one with a slash, so such an ID has no cache to remove,
    // and the slash could lead into another folder.
    if (songId.empty() || songId.find('/') != std::string::npos) return true;
    const std::string cache = BeatDetector::GetPath(songId);
    if (!Files::Exists(cache)) return true;
    if (Files::Remove(cache)) return true;
    Log::Warning("SongImport: cannot remove the note cache ", cache);
    return false;
}
