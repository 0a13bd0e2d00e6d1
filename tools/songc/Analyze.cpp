// songc analyze — detects the beats of an audio file exactly as the game does for an imported song, and prints
// the note cache text the game would store for it.
#include <unistd.h>
#include <cstdio>
#include <string>
#include "engine/CommandLine.h"
#include "engine/audio/Mp3Decoder.h"
#include "game/content/BeatDetector.h"
#include "game/content/onset/OnsetAnalyzer.h"
#include "tools/songc/Commands.h"
#include "tools/songc/ContentInput.h"

namespace {

constexpr const char* ABOUT =
    "Decodes FILE (MPEG audio, any rate, mono or stereo), finds its onsets with the game's detector and prints\n"
    "the note cache text the game stores for an imported song: every note time in seconds, each followed by a\n"
    "comma (\"0.5,1.25,2,\"). A newline follows only on a terminal, so a redirect writes exactly the cache text.\n"
    "A file that does not decode prints one line 'error: FILE: not a playable MP3 (<reason>)' to stderr and\n"
    "exits 1.\n";

// Redraws the bar in place: the carriage return moves to the start of the line and no newline
// follows. It goes to stderr so that stdout carries nothing but the cache text. The fraction is
// expected to lie between 0 and 1.
void DrawProgress(float fraction)
{
    const int WIDTH = 40;
    // Adding 0.5 before the cast rounds to the nearest cell: 0.33 gives 13.7, so 13 cells are
    // filled and 27 stay blank.
    const int filled = static_cast<int>(fraction * WIDTH + 0.5f);
    std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled, "########################################", WIDTH - filled, "",
                 static_cast<int>(fraction * 100.0f + 0.5f));
    std::fflush(stderr);
}

}  // namespace

int RunAnalyze(int argc, char** argv)
{
    bool progress = false;
    std::string file;
    const CommandLine line({"songc analyze", ABOUT}, {
        {"--progress", "", "draw a progress bar on stderr", CommandLine::Flag(progress)},
        {"FILE.mp3", "", "", CommandLine::Text(file)},
    });
    // A value here means the run ends now with that exit code; otherwise progress and file hold
    // what the command line gave.
    if (std::optional<int> exitCode = line.ParseOrExitCode(argc, argv)) return *exitCode;

    return RunReportingErrors([&] {
        std::string why;
        AudioClipPtr clip = Mp3Decoder::Decode(ReadWholeFile(file), file, &why);
        if (!clip) return ReportFailure(file + ": not a playable MP3 (" + why + ")");

        std::unique_ptr<OnsetAnalysis> analysis = OnsetAnalysis::CreateDefault();
        // The detector works on the decoded clip and reports its progress through this callback,
        // which draws only when --progress was given.
        const std::vector<Onset> onsets = OnsetAnalyzer::AnalyzeClip(*clip, *analysis, [progress](float fraction) {
            if (progress) DrawProgress(fraction);
            return true;
        });
        // The bar leaves the cursor on its own line, so that line is ended before the notes are
        // printed.
        if (progress) std::fputc('\n', stderr);
        const std::string text = BeatDetector::NoteToData(BeatDetector::NotesFromOnsets(onsets));
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (isatty(fileno(stdout))) std::fputc('\n', stdout);
        return 0;
    });
}
