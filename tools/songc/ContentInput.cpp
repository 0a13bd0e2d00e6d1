/*
 * Turns a path on the command line into plain MIDI bytes, and turns failures into text for the
 * user. LoadContent drives the reading side: it maps or reads the file, lets IsContentFilePath
 * decide whether it is encrypted, and only then fetches the key settings, so a bad key variable
 * does not stop a plain MIDI file from loading. Helpers throw ToolError, which
 * DescribeCurrentException later turns into the reason that ReportFailure prints.
 */
#include "tools/songc/ContentInput.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include "engine/Files.h"
#include "game/content/ContentError.h"

namespace {

// Position is the Difficulty value: ParseDifficulty casts the matching index straight to the enum,
// so the order must follow it.
constexpr const char* DIFFICULTY_NAMES[] = {"SuperEasy", "Easy", "Normal", "Advanced", "SuperHard"};

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Extension(const std::string& path)
{
    // A dot before the last slash belongs to a folder, so "songs.v2/tune" has no extension, while
    // "a/TUNE.MID" gives ".mid".
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return Lower(path.substr(dot));
}

std::vector<uint8_t> ParseHex(const std::string& text, const char* setting)
{
    if (text.empty() || text.size() % 2 != 0) throw ToolError(std::string(setting) + " must be an even number of hexadecimal digits");
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        // Both characters are checked first because std::stoi alone would accept a sign or a
        // leading space in the pair. "0aFF" becomes the bytes 10 and 255.
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) || !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
            throw ToolError(std::string(setting) + " must be hexadecimal");
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

} // namespace

ContentCryptoSettings ToolCryptoSettings()
{
    // Starts from the built-in settings and overwrites field by field, so a variable that is unset
    // leaves its part alone. One that is set but empty is an error in all three cases.
    ContentCryptoSettings settings = CryptoHelper::BuiltInSettings();
    if (const char* passphrase = std::getenv("TUMBLEROO_CONTENT_PASSPHRASE")) {
        if (*passphrase == '\0') throw ToolError("TUMBLEROO_CONTENT_PASSPHRASE is set but empty");
        settings.passphrase = passphrase;
    }
    if (const char* salt = std::getenv("TUMBLEROO_CONTENT_SALT")) settings.salt = ParseHex(salt, "TUMBLEROO_CONTENT_SALT");
    if (const char* iterations = std::getenv("TUMBLEROO_CONTENT_ITERATIONS")) {
        char* end = nullptr;
        const long value = std::strtol(iterations, &end, 10);
        // end stops at the first character that is not part of the number, so "12x" is refused.
        // Overflow makes strtol return a limit of long, which the range check rejects, and the
        // upper bound keeps the cast to int exact.
        if (*iterations == '\0' || *end != '\0' || value < 1 || value > 10000000)
            throw ToolError("TUMBLEROO_CONTENT_ITERATIONS must be a whole number from 1 to 10000000");
        settings.iterations = static_cast<int>(value);
    }
    return settings;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    // Looked at before it is opened: opening a FIFO would wait for a writer that may never come.
    if (const std::string why = Files::WhyUnreadable(path); !why.empty()) throw ToolError("cannot read " + path + ": " + why);
    // The read can still fail after the check above, for instance when the file disappears in
    // between.
    std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(path);
    if (!bytes) throw ToolError("cannot read " + path);
    return std::move(*bytes);
}

void RequireOutputFolder(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) return;   // the working folder
    // With an error_code the query does not throw; a folder that cannot be examined counts as
    // missing.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw ToolError("cannot write " + path + ": there is no folder " + folder.string());
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    RequireOutputFolder(path);
    if (!Files::WriteBytes(path, bytes)) throw ToolError("cannot write " + path);
}

bool IsContentFilePath(const std::string& path, std::span<const uint8_t> bytes)
{
    // The extension wins over the contents: a .bin file that starts with "MThd" is still treated
    // as encrypted. The size test keeps memcmp inside files shorter than four bytes.
    const std::string extension = Extension(path);
    if (extension == ".bin") return true;
    if (extension == ".mid" || extension == ".midi") return false;
    return !(bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0);
}

LoadedContent LoadContent(const std::string& path)
{
    LoadedContent content;
    std::span<const uint8_t> stored;
    // Looked at before it is opened: opening a FIFO would wait for a writer that may never come.
    if (const std::string why = Files::WhyUnreadable(path); !why.empty()) throw ToolError("cannot read " + path + ": " + why);
    if (content.mapped.Map(path)) {
        stored = content.mapped.Bytes();
    } else {
        content.held = ReadWholeFile(path);
        stored = content.held;
    }
    content.storedSize = stored.size();
    content.encrypted = IsContentFilePath(path, stored);
    if (content.encrypted) {
        // Decrypted into a separate vector because stored still points into the mapping or held;
        // either may be released only once decryption is done.
        std::vector<uint8_t> plain = CryptoHelper::DeCryptContentFile(stored, ToolCryptoSettings());
        content.mapped.Unmap();
        content.held = std::move(plain);
        stored = content.held;
    }
    // The span stays valid when the result is moved, since moving the vector or the mapping keeps
    // the bytes at the same address.
    content.midi = stored;
    return content;
}

std::optional<Difficulty> ParseDifficulty(const std::string& text)
{
    // Only a single digit counts as a number, so "02" falls through to the names and matches none.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '4') return static_cast<Difficulty>(text[0] - '0');
    for (int d = 0; d < 5; ++d)
        if (Lower(text) == Lower(DIFFICULTY_NAMES[d])) return static_cast<Difficulty>(d);
    return std::nullopt;
}

int ReportFailure(const std::string& reason)
{
    std::fprintf(stderr, "error: %s\n", reason.c_str());
    return 1;
}

// Must be called from inside a catch block: the bare throw rethrows the exception being handled,
// and without one it ends the program. The first matching handler wins, so the specific types
// stand before std::exception, which also serves ToolError.
std::string DescribeCurrentException()
{
    try {
        throw;
    } catch (const ContentError& e) {
        return e.Describe();
    } catch (const std::bad_alloc&) {
        return "too large: the input needs more memory than there is";
    } catch (const std::length_error&) {
        return "too large: the input needs more memory than one buffer holds";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}
