// Commands — the sub-commands of songc, one source file each; main.cpp dispatches to them by name.
// Each takes the arguments after its name (argv[0] is the sub-command), parses them with its own CommandLine table
// and returns the exit code: 0, 1 for a failure at work, CommandLine::EXIT_USAGE for a usage error. main() turns
// the engine log off on stderr, so that a failure is the one "error:" line; a command that wants it turns it on.
#pragma once

int RunNotes(int argc, char** argv);
int RunInspect(int argc, char** argv);
int RunEncrypt(int argc, char** argv);
int RunDecrypt(int argc, char** argv);
int RunAnalyze(int argc, char** argv);     // in songc-analyze
int LaunchAnalyze(int argc, char** argv);  // in songc: runs songc-analyze
