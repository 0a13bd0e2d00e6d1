// songc encrypt — makes a content file from a MIDI file. The same input always gives the same bytes: key and IV
// are derived from the passphrase, so song generation can rebuild shipped files exactly.
#include <cstdio>
#include <string>
#include "engine/CommandLine.h"
#include "game/content/BinaryContentFile.h"
#include "tools/songc/Commands.h"
#include "tools/songc/ContentInput.h"

namespace {

constexpr const char* ABOUT =
    "Encrypts a MIDI file into a content file the game can load. IN must be a MIDI file the game can read.\n"
    "The output depends only on the input and the key material, so running it again gives the same bytes.\n"
    "Key material: the build's settings; TUMBLEROO_CONTENT_PASSPHRASE, TUMBLEROO_CONTENT_SALT (hexadecimal)\n"
    "and TUMBLEROO_CONTENT_ITERATIONS in the environment replace them. OUT is written whole or not at all,\n"
    "into a folder that must exist already.\n";

} // namespace

int RunEncrypt(int argc, char** argv)
{
    std::string in, out;
    const CommandLine line({"songc encrypt", ABOUT},
                           {{"IN.mid", "", "", CommandLine::Text(in)}, {"OUT.bin", "", "", CommandLine::Text(out)}});
    if (std::optional<int> exitCode = line.ParseOrExitCode(argc, argv)) return *exitCode;
    return RunReportingErrors([&] {
        RequireOutputFolder(out);     // before any work, so a mistyped OUT costs nothing
        const std::vector<uint8_t> midi = ReadWholeFile(in);
        BinaryContentFile check(midi, BinaryContentFile::STORAGE::BORROW);  // refuse what the game could not read back
        WriteWholeFile(out, CryptoHelper::EnCryptContentFile(midi, ToolCryptoSettings()));
        return 0;
    });
}
