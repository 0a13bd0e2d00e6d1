// tumbleroo — the game's executable: parse the command line, open the window (or the headless demo), run frames
// until the player quits, a signal asks to, or the demo's song ends.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include "app/AppOptions.h"
#include "app/FrameLoop.h"
#include "app/platform/QuitSignals.h"
#include "app/platform/TempFolder.h"
#include "engine/DataFolderLock.h"
#include "engine/Paths.h"
#include "engine/SettingsStore.h"

namespace {

// The demo plays into a folder of its own unless one is named, so it never changes the player's profile and one
// seed gives one result run after run.
bool DemoNeedsOwnFolder(const AppOptions& options)
{
    const char* env = std::getenv("TUMBLEROO_DATA_DIR");
    return options.demo && options.dataDir.empty() && !(env && *env);
}

// glibc gives each thread that allocates an arena of its own, up to eight per core, and memory freed in one
// arena serves only the threads that use it: with the loaders, the web and analytics workers and the driver's
// threads, the start-up peaked some 5 MB higher than with two arenas (the main thread's and one the workers
// share). None of them allocates in a loop, so sharing costs them little. The player's own MALLOC_ARENA_MAX
// or glibc tunables win.
void LimitMallocArenas()
{
#if defined(__GLIBC__)
    if (std::getenv("MALLOC_ARENA_MAX") || std::getenv("GLIBC_TUNABLES")) return;
    mallopt(M_ARENA_MAX, 2);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    // Init, one step a line: each later step may rely on the ones above it.
    LimitMallocArenas();                          // before any thread starts
    AppOptions options;
    if (std::optional<int> exitCode = options.Parse(argc, argv)) return *exitCode;
    QuitSignals::Install();                       // before SDL starts, which would take SIGINT and SIGTERM
    TempFolder demoData;                          // outlives the loop: removed after the store is closed
    if (DemoNeedsOwnFolder(options)) {
        std::string why;
        if (!demoData.Create("tumbleroo-demo-", why)) {
            std::fprintf(stderr, "tumbleroo: no folder for the demo's data: %s\n", why.c_str());
            return 1;
        }
        options.dataDir = demoData.Path();
    }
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
    if (std::optional<int> exitCode = loop.Init()) return *exitCode;

    // Update and Draw: one frame from input to swap per turn
    while (loop.IsRunning()) loop.RunFrame();

    // Close: the demo prints its result line here
    const int code = loop.Shutdown();
    SettingsStore::CloseDefault();      // writes a locked database held back land now, while the folder is ours
    return code;
}
