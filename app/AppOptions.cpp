#include "app/AppOptions.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {
template <typename T> bool ParseNumber(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSize(std::string_view text, int& width, int& height)
{
    const size_t x = text.find('x');
    return x != std::string_view::npos && ParseNumber(text.substr(0, x), width) &&
           ParseNumber(text.substr(x + 1), height) && width > 0 && height > 0;
}
}

const char* AppOptions::Usage()
{
    return "usage: tumbleroo [options]\n"
           "\n"
           "Without options the game opens its window and plays the first unlocked song of the catalogue; after a\n"
           "run it moves on to the next song. Drag left and right to steer the ball; Escape is the back key.\n"
           "\n"
           "  --song ID            play the catalogue song with this ID\n"
           "  --difficulty N       0 (super easy) to 4 (super hard); default: the catalogue's difficulty\n"
           "  --ball ID            wear the catalogue ball with this ID (the profile's selection; default: as stored)\n"
           "  --level N            obstacles as for a player with at least N completed songs (1 jumps, 2 bears,\n"
           "                       3 deer, 5 the camera's turn, 6 meteors; default: the profile's count)\n"
           "  --demo               a bot plays one song headless at full speed, then one JSON line is printed:\n"
           "                       {\"song\",\"difficulty\",\"result\",\"score\",\"maxCombo\",\"diamonds\",\"livesLeft\",\n"
           "                        \"notes\",\"frames\",\"syncMsMax\"}\n"
           "  --realtime           with --demo: play at wall-clock speed through the sound device\n"
           "  --bot KIND           with --demo: perfect, random or idle (default perfect)\n"
           "  --seed N             seed of the game's random numbers (default 1)\n"
           "  --data-dir DIR       the folder for settings and caches (default $XDG_DATA_HOME/tumbleroo)\n"
           "  --assets-dir DIR     the packaged assets (default: resources beside the executable)\n"
           "  --screenshot PATH    write a PNG of the window to PATH ...\n"
           "  --at SECONDS         ... at this song time (repeat the pair for more shots)\n"
           "  --quit-after-shots   quit once the last screenshot is written (a demo then prints no result line)\n"
           "  --size WxH           window size in screen units (default: portrait, fitted to the display)\n"
           "  --offscreen          draw offscreen even when a display is there\n"
           "  --no-vsync           do not wait for the display between frames\n"
           "  --once               play one run, then quit\n"
           "  --frame-times FILE   write each frame's logic and render time (ms) as CSV\n"
           "  --help               this text\n";
}

std::optional<AppOptions> AppOptions::Parse(int argc, char** argv, std::string& error)
{
    AppOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Options with a value take the next argument.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--offscreen") {
            options.offscreen = true;
        } else if (arg == "--no-vsync") {
            options.vsync = false;
        } else if (arg == "--quit-after-shots") {
            options.quitAfterShots = true;
        } else if (arg == "--once") {
            options.once = true;
        } else if (arg == "--bot") {
            if (!value(v)) return std::nullopt;
            if (v != "perfect" && v != "random" && v != "idle") {
                error = "--bot takes perfect, random or idle, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            options.bot = v;
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, options.seed)) {
                error = "--seed takes a whole number, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            if (!value(v)) return std::nullopt;
            options.dataDir = v;
        } else if (arg == "--assets-dir") {
            if (!value(v)) return std::nullopt;
            options.assetsDir = v;
        } else if (arg == "--song") {
            if (!value(v)) return std::nullopt;
            options.songId = v;
        } else if (arg == "--level") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, options.level) || options.level < 0) {
                error = "--level takes a whole number of songs, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--ball") {
            if (!value(v)) return std::nullopt;
            options.ballId = v;
        } else if (arg == "--difficulty") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, options.difficulty) || options.difficulty < 0 || options.difficulty > 4) {
                error = "--difficulty takes 0 to 4, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--screenshot") {
            if (!value(v)) return std::nullopt;
            options.screenshots.push_back({std::string(v), -1.0f});
        } else if (arg == "--at") {
            if (!value(v)) return std::nullopt;
            if (options.screenshots.empty() || options.screenshots.back().at >= 0.0f) {
                error = "--at follows the --screenshot it belongs to";
                return std::nullopt;
            }
            if (!ParseNumber(v, options.screenshots.back().at) || options.screenshots.back().at < 0.0f) {
                error = "--at takes seconds of song time, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--size") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, options.width, options.height)) {
                error = "--size takes WIDTHxHEIGHT, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--frame-times") {
            if (!value(v)) return std::nullopt;
            options.benchmarkPath = v;
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    for (const Screenshot& shot : options.screenshots)
        if (shot.at < 0.0f) {
            error = "--screenshot " + shot.path + " needs --at SECONDS";
            return std::nullopt;
        }
    if (options.quitAfterShots && options.screenshots.empty()) {
        error = "--quit-after-shots needs a --screenshot";
        return std::nullopt;
    }
    if (options.realtime && !options.demo) {
        error = "--realtime goes with --demo";
        return std::nullopt;
    }
    return options;
}
