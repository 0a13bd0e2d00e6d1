// tumbleroo — the game's executable: parse the command line, open the window (or the headless demo), run frames
// until the player quits or the demo's song ends.
#include <cstdio>
#include <optional>
#include <string>
#include "app/AppOptions.h"
#include "app/FrameLoop.h"
#include "engine/Paths.h"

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
    FrameLoop loop(*options);
    if (!loop.Init()) return 1;

    // Update and Draw: one frame from input to swap per turn
    while (loop.IsRunning()) loop.RunFrame();

    // Close: the demo prints its result line here
    return loop.Shutdown();
}
