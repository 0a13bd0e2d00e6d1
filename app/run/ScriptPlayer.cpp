/*
 * Runs a UI script as the game's input source and reports how it ended. Load must succeed before
 * the other calls, since they dereference the script it creates. In each frame the script stands
 * in for the window's input, advances after the logic, and has its requested screenshot written
 * after the draw.
 */
#include "app/run/ScriptPlayer.h"

#include <cstdio>
#include "app/render/Screenshot.h"
#include "engine/CommandLine.h"
#include "engine/Input.h"
#include "game/screens/UiScript.h"
#include "game/world/RunnerBot.h"

// A runner bot and the scripted input it drives; the script polls the input while a bot step chose it.
struct ScriptPlayer::Bot {
    // The constructor body runs once both members exist, so the bot can attach to an input
    // declared after it.
    Bot(RunnerBot::MODE mode, uint32_t seed) : bot(mode, seed) { bot.Attach(input); }
    RunnerBot bot;
    ScriptedInput input;
};

ScriptPlayer::ScriptPlayer() = default;

// Defined here, where UiScript and Bot are complete types, as the unique_ptr members need to
// delete them.
ScriptPlayer::~ScriptPlayer() = default;

std::optional<int> ScriptPlayer::Load(const std::string& path, uint32_t seed)
{
    std::string error;
    std::optional<std::vector<UiScript::Step>> steps = UiScript::Load(path, error);
    // A failed load returns before mScript is set, so IsActive stays false.
    if (!steps) return CommandLine::ReportUsageError("tumbleroo", "--ui-script " + error);
    mPath = path;
    mScript = std::make_unique<UiScript>(std::move(*steps));
    const std::pair<const char*, RunnerBot::MODE> kinds[] = {
        {"perfect", RunnerBot::MODE::PERFECT}, {"random", RunnerBot::MODE::RANDOM}, {"idle", RunnerBot::MODE::IDLE},
        {"reckless", RunnerBot::MODE::RECKLESS}};
    for (const auto& [name, mode] : kinds) {
        mBots.push_back(std::make_unique<Bot>(mode, seed));
        // The script keeps a pointer into the Bot. Each Bot has its own heap allocation, so the
        // pointer survives mBots growing.
        mScript->SetBot(name, &mBots.back()->input);
    }
    return std::nullopt;
}

InputSource* ScriptPlayer::Input(InputSource& base)
{
    mScript->SetBase(&base);
    return mScript.get();
}

void ScriptPlayer::AfterLogic(float unscaledDeltaTime) { mScript->Advance(unscaledDeltaTime); }

void ScriptPlayer::AfterDraw(glm::ivec2 drawable)
{
    if (const std::string* path = mScript->GetPendingScreenshot())
        mScript->OnScreenshotWritten(Screenshot::WritePng(*path, drawable));
}

bool ScriptPlayer::IsFinished() const { return mScript->IsFinished(); }

int ScriptPlayer::ExitCode(const std::string& stoppedBecause) const
{
    if (mScript->GetState() == UiScript::STATE::DONE) return 0;
    if (mScript->GetState() == UiScript::STATE::FAILED) {
        std::fprintf(stderr, "tumbleroo: ui-script %s: %s\n", mPath.c_str(), mScript->GetFailure().c_str());
    } else {
        // The step index counts from zero, so index 2 of 5 prints as "step 3 of 5".
        std::fprintf(stderr, "tumbleroo: ui-script %s: stopped at step %zu of %zu: %s\n", mPath.c_str(),
                     mScript->GetStepIndex() + 1, mScript->GetStepCount(),
                     stoppedBecause.empty() ? "the game ended first" : stoppedBecause.c_str());
    }
    return 1;
}
