// AppOptions — the command line of the game: what to play, how (window or headless demo), what to capture.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    struct Screenshot {
        std::string path;
        float at = -1.0f;          // song time in seconds; the shot is taken on the first frame at or past it
    };

    bool demo = false;             // a bot plays one song headless and prints one JSON line
    bool realtime = false;         // the demo runs at wall-clock speed with the SDL audio device
    std::string bot = "perfect";   // perfect | random | idle
    uint32_t seed = 1;
    std::string dataDir;           // the persistent data folder; empty: the environment's or the default
    std::string assetsDir;         // the packaged assets; empty: the environment's or the default
    std::string songId;            // empty: the first unlocked catalogue song
    int difficulty = -1;           // -1: the catalogue's difficulty for the song
    std::string ballId;            // empty: the profile's selected ball
    int level = -1;                // the spawner's features as after this many completed songs; -1: the profile's
    std::vector<Screenshot> screenshots;
    bool quitAfterShots = false;   // stop once the last screenshot is written (a demo then prints no line)
    int width = 0, height = 0;     // window size; 0 lets the window choose
    bool vsync = true;
    bool offscreen = false;        // draw into an offscreen window even when a display exists
    bool once = false;             // play one run and quit instead of moving on to the next song
    std::string benchmarkPath;     // per-frame timings as CSV (render and logic apart)
    std::string uiScript;          // a JSON list of UI steps played through the real screens

    // Frames of a fixed time at full speed, with the null sound device: the demo, and a script played offscreen,
    // unless --realtime.
    bool FixedStep() const { return (demo || (!uiScript.empty() && offscreen)) && !realtime; }

    // Fills the options from main()'s arguments. Answers the exit code when the game should not run: 0 after
    // printing --help or --version, 2 after one "error:" line for a usage error; nothing when it should run.
    std::optional<int> Parse(int argc, char** argv);
};
