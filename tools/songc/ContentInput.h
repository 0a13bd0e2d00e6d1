// ContentInput — what the songc sub-commands share: reading and writing files, telling a content file from a
// MIDI file, the key material, and the one-line failure report.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>
#include "game/content/CryptoHelper.h"
#include "game/content/Difficulty.h"
#include "tools/songc/MappedFile.h"

// A failure of the tool itself (a file it cannot read or write, bad key material), as opposed to bad content.
// A bad argument is a usage error instead, answered by the command line before a command runs.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LoadedContent {
    std::span<const uint8_t> midi;  // the plain MIDI bytes, held by one of the two below
    bool encrypted = false;         // whether the file was a content file that had to be decrypted
    size_t storedSize = 0;          // the size of the file as stored
    std::vector<uint8_t> held;      // a decrypted content file, or a file that cannot be mapped
    MappedFile mapped;              // a plain MIDI file, read in place
};

// The build's key material, with each of TUMBLEROO_CONTENT_PASSPHRASE, TUMBLEROO_CONTENT_SALT (hexadecimal) and
// TUMBLEROO_CONTENT_ITERATIONS from the environment replacing its part when set. Values are never printed.
ContentCryptoSettings ToolCryptoSettings();

// Reads regular files only; anything else (a FIFO, a device, a folder) is refused without being opened.
std::vector<uint8_t> ReadWholeFile(const std::string& path);
// The folder an output goes into must exist already: a mistyped path is an error, not a new folder.
void RequireOutputFolder(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);  // all or nothing

// `.bin` is a content file and `.mid`/`.midi` a MIDI file; anything else is a MIDI file when it starts "MThd".
bool IsContentFilePath(const std::string& path, std::span<const uint8_t> bytes);
LoadedContent LoadContent(const std::string& path);

std::optional<Difficulty> ParseDifficulty(const std::string& text);  // 0-4 or a difficulty's name

// Runs a sub-command's body and turns whatever it throws into one "error: <reason>" line and exit code 1.
template <typename Body> int RunReportingErrors(Body body);
int ReportFailure(const std::string& reason);
std::string DescribeCurrentException();

template <typename Body> int RunReportingErrors(Body body)
{
    try {
        return body();
    } catch (...) {
        return ReportFailure(DescribeCurrentException());
    }
}
