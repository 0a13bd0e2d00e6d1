// tumbleroo — the game's executable: parse the command line, open the window (or the headless demo), run frames
// until the player quits or the demo's song ends.
#include <cstdio>
#include <optional>
#include "app/AppOptions.h"
#include "app/FrameLoop.h"
#include "engine/DataFolderLock.h"
#include "engine/Paths.h"
#include "engine/SettingsStore.h"

int main(int argc, char** argv)
{
    // Init
    AppOptions options;
    if (std::optional<int> exitCode = options.Parse(argc, argv)) return *exitCode;
    // An empty folder leaves the choice to the environment and the defaults.
    Paths::SetPersistentDataFolder(options.dataDir);
    Paths::SetAssetsFolder(options.assetsDir);
    DataFolderLock dataLock;            // held to exit: two games on one folder would undo each other's saves
    if (dataLock.Acquire(Paths::PersistentDataFolder()) == DataFolderLock::RESULT::HELD_ELSEWHERE) {
        std::fprintf(stderr, "tumbleroo: another game is using the data folder %s\n",
                     Paths::PersistentDataFolder().c_str());
        return 2;
    }
    FrameLoop loop(options);
    if (!loop.Init()) return 1;

    // Update and Draw: one frame from input to swap per turn
    while (loop.IsRunning()) loop.RunFrame();

    // Close: the demo prints its result line here
    const int code = loop.Shutdown();
    SettingsStore::CloseDefault();      // writes a locked database held back land now, while the folder is ours
    return code;
}
