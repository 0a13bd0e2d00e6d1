// songc — the song content tool. `songc <command> [arguments]`; `songc <command> --help` explains each one.
#include <cstdio>
#include <string>
#include <string_view>
#include "engine/CommandLine.h"
#include "engine/Log.h"
#include "tools/songc/Commands.h"

namespace {

// One row of the dispatch table: the word typed by the user, the function it starts and its line
// in the help.
struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* summary;
};

// Read by both main and PrintUsage, so a new row is at once runnable and listed. The help keeps
// this order.
constexpr Command COMMANDS[] = {
    {"notes", RunNotes, "print the notes of one difficulty as JSON"},
    {"inspect", RunInspect, "summarise a content file: format, tracks, tempo, events, notes per difficulty"},
    {"encrypt", RunEncrypt, "make a content file (.bin) from a MIDI file"},
    {"decrypt", RunDecrypt, "turn a content file (.bin) back into its MIDI file"},
    {"analyze", LaunchAnalyze, "detect the beats of an audio file"},
};

void PrintUsage()
{
    std::printf("usage: songc <command> [arguments]\n\ncommands:\n");
    // Names are padded to nine characters to align the summaries; a longer name would push its own
    // summary to the right.
    for (const Command& command : COMMANDS) std::printf("  %-9s %s\n", command.name, command.summary);
    std::printf("\n`songc <command> --help` explains a command; `songc --version` prints the version.\n"
                "Exit codes: 0 done, 1 a failure at work (a file that cannot be read or is not content), 2 a usage\n"
                "error (an unknown command or option, a missing or bad argument).\n");
}

} // namespace

int main(int argc, char** argv)
{
    // A failure is one "error:" line from the command itself; engine log lines would add a second one.
    Log::SetStderr(false);
    // Must come before argv[1] is read, which is not a usable string when no argument was given.
    if (argc < 2) return CommandLine::ReportUsageError("songc", "no command given");
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        PrintUsage();
        return 0;
    }
    if (first == "--version") {
        std::printf("songc %s\n", TUMBLEROO_VERSION);
        return 0;
    }
    for (const Command& command : COMMANDS)
        if (first == command.name) return command.run(argc - 1, argv + 1);
    // Reached only when no name matched; a leading dash just selects the wording.
    const std::string what = first.starts_with('-') ? "unknown option '" : "unknown command '";
    return CommandLine::ReportUsageError("songc", what + std::string(first) + "'");
}
