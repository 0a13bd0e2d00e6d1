// QuitSignals — SIGINT and SIGTERM as a request to quit: the handler only records the signal, and the frame loop
// asks once per frame, so every mode ends through its usual shutdown (profile store closed, temporary folders
// removed). A second signal while that shutdown runs ends the process at once.
#pragma once

namespace QuitSignals {
// Before SDL starts: SDL would otherwise install its own handlers, which only post a quit event that a headless
// loop never reads.
void Install();
// The signal that asked to quit, or 0.
int Received();
// The exit code the shells expect after that signal (128 + its number).
int ExitCode();
}
