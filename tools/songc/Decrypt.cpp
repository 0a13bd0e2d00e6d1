// songc decrypt — turns a content file back into its MIDI file.
#include <cstdio>
#include <string>
#include "engine/CommandLine.h"
#include "game/content/BinaryContentFile.h"
#include "tools/songc/Commands.h"
#include "tools/songc/ContentInput.h"

namespace {

constexpr const char* ABOUT =
    "Decrypts a content file into the MIDI file it holds. A file that does not decrypt with the key material,\n"
    "or decrypts to something that is not a readable MIDI file, is refused: 'error: <reason>', exit 1, and OUT\n"
    "is not written; OUT's folder must exist already. Key material: as for songc encrypt.\n";

} // namespace

int RunDecrypt(int argc, char** argv)
{
    std::string in, out;
    const CommandLine line({"songc decrypt", ABOUT},
                           {{"IN.bin", "", "", CommandLine::Text(in)}, {"OUT.mid", "", "", CommandLine::Text(out)}});
    if (std::optional<int> exitCode = line.ParseOrExitCode(argc, argv)) return *exitCode;
    return RunReportingErrors([&] {
        RequireOutputFolder(out);     // before any work, so a mistyped OUT costs nothing
        const std::vector<uint8_t> midi = CryptoHelper::DeCryptContentFile(ReadWholeFile(in), ToolCryptoSettings());
        // Without an integrity check a damaged file can still have valid padding; the reader catches most of those.
        BinaryContentFile check(midi, BinaryContentFile::STORAGE::BORROW);
        WriteWholeFile(out, midi);
        return 0;
    });
}
