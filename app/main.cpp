// tumbleroo — the game's executable: parse the command line, open the window (or the headless demo), run frames
// until the player quits or the demo's song ends.
#include <optional>
#include "app/AppOptions.h"
#include "app/FrameLoop.h"
#include "engine/Paths.h"

int main(int argc, char** argv)
{
    // Init
    AppOptions options;
    if (std::optional<int> exitCode = options.Parse(argc, argv)) return *exitCode;
    // An empty folder leaves the choice to the environment and the defaults.
    Paths::SetPersistentDataFolder(options.dataDir);
    Paths::SetAssetsFolder(options.assetsDir);
    FrameLoop loop(options);
    if (!loop.Init()) return 1;

    // Update and Draw: one frame from input to swap per turn
    while (loop.IsRunning()) loop.RunFrame();

    // Close: the demo prints its result line here
    return loop.Shutdown();
}
