// songc analyze — detects the beats of an audio file exactly as the game does for an imported song, and prints
// the note cache text the game would store for it.
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "engine/audio/Mp3Decoder.h"
#include "game/content/BeatDetector.h"
#include "game/content/onset/OnsetAnalyzer.h"
#include "tools/songc/Commands.h"
#include "tools/songc/ContentInput.h"

namespace {

constexpr const char* HELP =
    "usage: songc analyze [--progress] FILE.mp3\n"
    "\n"
    "Decodes FILE (MPEG audio, any rate, mono or stereo), finds its onsets with the game's detector and prints\n"
    "the note cache text the game stores for an imported song: every note time in seconds, each followed by a\n"
    "comma (\"0.5,1.25,2,\"). A newline follows only on a terminal, so a redirect writes exactly the cache text.\n"
    "--progress draws a progress bar on stderr. A file that does not decode prints one line\n"
    "'error: FILE: not a playable MP3 (<reason>)' to stderr and exits 1.\n";

void DrawProgress(float fraction)
{
    const int WIDTH = 40;
    const int filled = static_cast<int>(fraction * WIDTH + 0.5f);
    std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled, "########################################", WIDTH - filled, "",
                 static_cast<int>(fraction * 100.0f + 0.5f));
    std::fflush(stderr);
}

}  // namespace

int RunAnalyze(int argc, char** argv)
{
    if (WantsHelp(argc, argv)) {
        std::fputs(HELP, stdout);
        return 0;
    }
    bool progress = false;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--progress") == 0) progress = true;
        else if (file.empty()) file = argv[i];
        else return ReportFailure("songc analyze takes one FILE (see --help)");
    }
    if (file.empty()) return ReportFailure("songc analyze needs FILE (see --help)");

    return RunReportingErrors([&] {
        std::string why;
        AudioClipPtr clip = Mp3Decoder::Decode(ReadWholeFile(file), file, &why);
        if (!clip) return ReportFailure(file + ": not a playable MP3 (" + why + ")");

        std::unique_ptr<OnsetAnalysis> analysis = OnsetAnalysis::CreateDefault();
        const std::vector<Onset> onsets = OnsetAnalyzer::AnalyzeClip(*clip, *analysis, [progress](float fraction) {
            if (progress) DrawProgress(fraction);
            return true;
        });
        if (progress) std::fputc('\n', stderr);
        const std::string text = BeatDetector::NoteToData(BeatDetector::NotesFromOnsets(onsets));
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (isatty(fileno(stdout))) std::fputc('\n', stdout);
        return 0;
    });
}
