// ScriptPlayer — the app's side of --ui-script: loads the script, hands it the window's input and the runner
// bots, moves it on after each frame's logic, writes the screenshots it asks for after each draw, and turns how
// it ended into the exit code (0 ran to its end, 1 a step failed or the game stopped first).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <glm/glm.hpp>

class InputSource;
class UiScript;

class ScriptPlayer {
public:
    ScriptPlayer();
    ~ScriptPlayer();

    // Nothing when the script loaded; else exit code 2 after one "error:" line saying what is wrong with it.
    std::optional<int> Load(const std::string& path, uint32_t seed);
    bool IsActive() const { return mScript != nullptr; }
    // The frame's input: the script's, polling `base` first for the window's own events.
    InputSource* Input(InputSource& base);

    void AfterLogic(float unscaledDeltaTime);
    void AfterDraw(glm::ivec2 drawable);           // the back buffer holds the frame
    bool IsFinished() const;
    // 0 when the script ran to its end; else 1 after one "tumbleroo: ui-script ..." line on stderr.
    int ExitCode(const std::string& stoppedBecause = {}) const;

private:
    struct Bot;
    std::unique_ptr<UiScript> mScript;
    std::vector<std::unique_ptr<Bot>> mBots;
    std::string mPath;
};
