// songc decrypt — turns a content file back into its MIDI file.
#include <cstdio>
#include <string>
#include "game/content/BinaryContentFile.h"
#include "tools/songc/Commands.h"
#include "tools/songc/ContentInput.h"

namespace {

constexpr const char* HELP =
    "usage: songc decrypt IN.bin OUT.mid\n"
    "\n"
    "Decrypts a content file into the MIDI file it holds. A file that does not decrypt with the key material,\n"
    "or decrypts to something that is not a readable MIDI file, is refused: 'error: <reason>', exit 1, and OUT\n"
    "is not written. Key material: as for songc encrypt.\n";

} // namespace

int RunDecrypt(int argc, char** argv)
{
    if (WantsHelp(argc, argv)) {
        std::fputs(HELP, stdout);
        return 0;
    }
    if (argc != 3) return ReportFailure("songc decrypt needs IN.bin and OUT.mid (see --help)");
    return RunReportingErrors([&] {
        const std::vector<uint8_t> midi = CryptoHelper::DeCryptContentFile(ReadWholeFile(argv[1]), ToolCryptoSettings());
        // Without an integrity check a damaged file can still have valid padding; the reader catches most of those.
        BinaryContentFile check(midi);
        WriteWholeFile(argv[2], midi);
        return 0;
    });
}
