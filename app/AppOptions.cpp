/*
 * Turns the command line into the fields of AppOptions through one table, in which a row holds an
 * option's name, its help text and the setter that stores its value. The hand-written setters
 * answer an empty string for success and otherwise the reason for refusing. Most rows stand alone,
 * but --screenshot and --at build one list together and depend on their order. Rules that span
 * several options sit in the lambda after the table, since a single setter cannot know what else
 * was given.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <string_view>
#include "engine/CommandLine.h"

namespace {

// The exit codes promised here are produced in FrameLoop: Shutdown answers 1 after an error
// screen, and Init reports a usage failure through CommandLine. Change the text and that code
// together.
constexpr const char* ABOUT =
    "Without options the game opens its window and plays the first unlocked song of the catalogue; after a\n"
    "run it moves on to the next song. Drag left and right to steer the ball, or step it a lane with Left/Right\n"
    "(A/D) or a gamepad's stick or d-pad; the arrow keys walk the menus and Enter (a gamepad's A) presses and\n"
    "starts a run; Escape (B) is the back key, P (Start) pauses, F11 toggles full screen. The window's size,\n"
    "place and full screen are remembered; the main menu's gear opens the settings.\n"
    "When the game cannot start (no song list, no playable song) the window says why and the exit code is 1;\n"
    "an unknown --song is a usage error (exit 2) that lists the songs there are.\n";

// Splits at the first x and needs a positive whole number on both sides: "1080x1920" gives 1080
// and 1920, while "1080", "1080x" and "0x600" are refused. The outputs count only when the answer
// is true, because "1080x" has already set the width by the time the height fails.
bool ParseSize(std::string_view text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto whole = [](std::string_view digits, int& out) {
        // from_chars reports empty text and overflow through ec, but stops without an error at the
        // first character that is no digit. Comparing ptr with the end is what refuses "600px", or
        // the "1920x2" left over from "1080x1920x2".
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return ec == std::errc() && ptr == digits.data() + digits.size() && out > 0;
    };
    return whole(text.substr(0, x), width) && whole(text.substr(x + 1), height);
}

} // namespace

std::optional<int> AppOptions::Parse(int argc, char** argv)
{
    using CL = CommandLine;
    // Holds a parsed --at value until it is known to be good; the setter below writes here, not
    // into the list.
    float shotTime = -1.0f;
    // The lower bound of 0 keeps real times apart from -1, which marks a shot that has no time
    // yet.
    const CL::Setter setShotTime = CL::Number(shotTime, "seconds of song time", 0.0f);

    // The setters keep references to this object's members and to the two locals above, so the
    // table must not outlive this call.
    const CommandLine line(
        {"tumbleroo", ABOUT, TUMBLEROO_VERSION},
        {
            CL::Heading("What to play"),
            {"--song", "ID", "play the catalogue song with this ID once the start-up is done", CL::Text(songId)},
            {"--difficulty", "N", "0 (super easy) to 4 (super hard); default: the catalogue's difficulty",
             CL::Number(difficulty, "0 to 4", 0, 4)},
            {"--ball", "ID", "wear this ball, if the player has unlocked it (it becomes the profile's selection;\n"
                             "default: as stored)",
             CL::Text(ballId)},
            {"--level", "N", "obstacles as for a player with at least N completed songs (1 jumps, 2 bears,\n"
                             "3 deer, 5 the camera's turn, 6 meteors; default: the profile's count)",
             CL::Number(level, "a whole number of songs", 0)},
            {"--seed", "N", "seed of the game's random numbers (default 1)", CL::Number(seed, "a whole number")},
            {"--once", "", "play one run, then quit", CL::Flag(once)},

            CL::Heading("Headless demo"),
            {"--demo", "", "a bot plays one song headless at full speed, then one JSON line is printed:\n"
                           "{\"song\",\"difficulty\",\"result\",\"score\",\"maxCombo\",\"diamonds\",\"livesLeft\",\n"
                           " \"notes\",\"frames\",\"syncMsMax\",\"syncMsP99\"}; \"result\" is win or lose; the sync\n"
                           "figures are |arrival - heard time of its note| in ms (max, 99th percentile), heard from\n"
                           "what the sound device took (through SDL_AUDIODRIVER=disk, what it wrote to\n"
                           "$SDL_DISKAUDIOFILE). A song that does not load\n"
                           "prints no line but one 'tumbleroo: ...' line on stderr saying why, and exits 1; SIGINT or\n"
                           "SIGTERM end it with no line (exit 130 or 143). Without --data-dir or $TUMBLEROO_DATA_DIR\n"
                           "it plays in a fresh folder removed at exit, never in the player's own profile",
             CL::Flag(demo)},
            {"--realtime", "", "with --demo or an offscreen --ui-script: play at wall-clock speed through the sound\n"
                               "device",
             CL::Flag(realtime)},
            {"--bot", "KIND", "with --demo: perfect, random, idle or reckless (steers into what comes;\n"
                              "default perfect)",
             CL::Choice(bot, {"perfect", "random", "idle", "reckless"})},

            CL::Heading("Scripted UI"),
            {"--ui-script", "FILE", "play the screens from a JSON list of steps, one a frame at a time as a finger would:\n"
                                    "{\"wait\": S}, {\"waitEvent\": \"you_win\", \"timeout\": S} (default 30),\n"
                                    "{\"click\": \"View/Node\"} (the node under the shown view or popup; \"timeout\": S,\n"
                                    "default 2, for it to show), {\"back\": true}, {\"key\": \"Right\"} (a frame with the key\n"
                                    "down, one with it up: Left, Right, Up, Down, Enter, Pause, Back, ` the console),\n"
                                    "{\"drag\": {\"from\": [x, y], \"to\": [x, y],\n"
                                    "\"seconds\": S}} (canvas units of the 1080x1920 reference, from the bottom left),\n"
                                    "{\"screenshot\": \"shots/menu.png\"} (folders made) and {\"bot\": \"perfect\"} (random,\n"
                                    "idle, reckless, off: the runner bot plays while no step presses), {\"tapBeats\": {\"node\":\n"
                                    "\"Calibration/Tap\", \"count\": N, \"lateMs\": L}} (N taps, each L ms after a click of\n"
                                    "the view's click track is heard), {\"expectSetting\": {\"key\": \"audio_offset_ms\",\n"
                                    "\"min\": A, \"max\": B}} (fails unless the stored integer lies in A..B),\n"
                                    "{\"send\": \"show_lucky_event\"} (sends the game event) and {\"popup\": \"Rate\"} (shows\n"
                                    "the popup). Exit 0 at its end; 1 with\n"
                                    "the failing step's number and JSON on stderr when a wait times out or a node is\n"
                                    "missing or covered; a malformed script is a usage error (exit 2). With --offscreen\n"
                                    "it runs at full speed on a fixed frame time (1/60 s) unless --realtime",
             CL::Text(uiScript)},

            CL::Heading("Folders"),
            {"--data-dir", "DIR", "the folder for settings and caches (default $TUMBLEROO_DATA_DIR, else\n"
                                  "$XDG_DATA_HOME/tumbleroo)",
             CL::Text(dataDir)},
            {"--assets-dir", "DIR", "the packaged assets (default $TUMBLEROO_ASSETS_DIR, else resources beside\n"
                                    "the executable)",
             CL::Text(assetsDir)},

            CL::Heading("Window and capture"),
            {"--size", "WxH", "window size in screen units (default: portrait, fitted to the display)",
             [this](std::string_view value) -> std::string {
                 if (ParseSize(value, width, height)) return {};
                 return "takes WIDTHxHEIGHT, not '" + std::string(value) + "'";
             }},
            {"--offscreen", "", "draw offscreen even when a display is there", CL::Flag(offscreen)},
            {"--no-vsync", "", "do not wait for the display between frames", CL::Flag(vsync, false)},
            {"--screenshot", "PATH", "write a PNG of the window to PATH ...",
             [this](std::string_view value) -> std::string {
                 if (value.empty()) return "needs a value, not an empty one";
                 // The shot joins the list untimed; the next --at fills in its time.
                 screenshots.push_back({std::string(value), -1.0f});
                 return {};
             }},
            {"--at", "SECONDS", "... at this song time (repeat the pair for more shots)",
             [this, &setShotTime, &shotTime](std::string_view value) -> std::string {
                 // A time goes to the latest shot, and only once. In "--screenshot a.png --at 2
                 // --at 5" the second --at is refused, since a.png already has 2. The empty test
                 // must come first, because back() on an empty vector is undefined.
                 if (screenshots.empty() || screenshots.back().at >= 0.0f)
                     return "follows the --screenshot it belongs to";
                 std::string why = setShotTime(value);
                 // Copied only on success, so a refused value leaves the shot untimed.
                 if (why.empty()) screenshots.back().at = shotTime;
                 return why;
             }},
            {"--quit-after-shots", "", "quit once the last screenshot is written (a demo then prints no result line)",
             CL::Flag(quitAfterShots)},
            {"--frame-times", "FILE", "write each frame's logic and render time (ms) as CSV", CL::Text(benchmarkPath)},
        },
        [this]() -> std::string {
            // Catches a shot followed by another before its --at: "--screenshot a.png --screenshot
            // b.png --at 2" times b.png and leaves a.png at -1. FrameLoop::TakeScreenshots passes
            // over negative times, so a.png would silently never be written.
            for (const Screenshot& shot : screenshots)
                if (shot.at < 0.0f) return "--screenshot " + shot.path + " needs --at SECONDS";
            // With an empty list nothing is ever pending, and TakeScreenshots would stop the game
            // after its first frame.
            if (quitAfterShots && screenshots.empty()) return "--quit-after-shots needs a --screenshot";
            // Mirrors FixedStep: only a demo or an offscreen script runs on fixed frames, so only
            // there does --realtime change anything. A script in a visible window keeps wall-clock
            // time already.
            if (realtime && !demo && (uiScript.empty() || !offscreen))
                return "--realtime goes with --demo or an offscreen --ui-script";
            // Given both, FrameLoop would let the script decide when to stop and which code to
            // exit with, and the demo's result line would not be printed.
            if (demo && !uiScript.empty()) return "--ui-script plays the screens; the demo has none";
            return {};
        });
    return line.ParseOrExitCode(argc, argv);
}
