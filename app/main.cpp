// tumbleroo — the game's executable: parse the command line, open the window (or the headless demo), run frames
// until the player quits or the demo's song ends.
#include <cstdio>
#include <optional>
#include <string>
#include "app/AppOptions.h"
#include "app/FrameLoop.h"
#include "engine/DataFolderLock.h"
#include "engine/Paths.h"
#include "engine/SettingsStore.h"

int main(int argc, char** argv)
{
    // Init
    std::string error;
    std::optional<AppOptions> options = AppOptions::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "tumbleroo: %s\n\n%s", error.c_str(), AppOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(AppOptions::Usage(), stdout);
        return 0;
    }
    Paths::Configure(argc, argv);
    DataFolderLock dataLock;            // held to exit: two games on one folder would undo each other's saves
    if (dataLock.Acquire(Paths::PersistentDataFolder()) == DataFolderLock::RESULT::HELD_ELSEWHERE) {
        std::fprintf(stderr, "tumbleroo: another game is using the data folder %s\n", Paths::PersistentDataFolder().c_str());
        return 2;
    }
    FrameLoop loop(*options);
    if (!loop.Init()) return 1;

    // Update and Draw: one frame from input to swap per turn
    while (loop.IsRunning()) loop.RunFrame();

    // Close: the demo prints its result line here
    const int code = loop.Shutdown();
    SettingsStore::CloseDefault();      // writes a locked database held back land now, while the folder is ours
    return code;
}
