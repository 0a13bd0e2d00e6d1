// songc — the song content tool. `songc <command> [arguments]`; `songc <command> --help` explains each one.
#include <cstdio>
#include <cstring>
#include "engine/Log.h"
#include "tools/songc/Commands.h"

namespace {

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* summary;
};

constexpr Command COMMANDS[] = {
    {"notes", RunNotes, "print the notes of one difficulty as JSON"},
    {"inspect", RunInspect, "summarise a content file: format, tracks, tempo, events, notes per difficulty"},
    {"encrypt", RunEncrypt, "make a content file (.bin) from a MIDI file"},
    {"decrypt", RunDecrypt, "turn a content file (.bin) back into its MIDI file"},
    {"analyze", RunAnalyze, "detect the beats of an audio file"},
};

void PrintUsage(std::FILE* out)
{
    std::fprintf(out, "usage: songc <command> [arguments]\n\ncommands:\n");
    for (const Command& command : COMMANDS) std::fprintf(out, "  %-9s %s\n", command.name, command.summary);
    std::fprintf(out, "\n`songc <command> --help` explains a command.\n");
}

} // namespace

int main(int argc, char** argv)
{
    // A failure is one "error:" line from the command itself; engine log lines would add a second one.
    Log::SetStderr(false);
    if (argc < 2) {
        PrintUsage(stderr);
        return 1;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "help") == 0) {
        PrintUsage(stdout);
        return 0;
    }
    for (const Command& command : COMMANDS)
        if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 1, argv + 1);
    std::fprintf(stderr, "error: unknown command '%s' (try songc --help)\n", argv[1]);
    return 1;
}
