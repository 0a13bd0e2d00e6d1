// GameSession — the app's run of the game: the splash scene first, which lets in the main scene (the runner world,
// the background, the session controller, the catalogue and the profile, and every screen on the main canvas,
// ScreenViews as the session's views, the service start-up); the start-up view then runs Init, and the screens
// lead from there.
//
// The app steps in only where a player would: the demo's bot (and --song) picks the song once start-up is
// complete, the demo's bot declines the continue offer and goes on from the progress gift. In the demo (and with
// --once) the session is over when the result view shows.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>
#include "game/data/BallLooks.h"

struct AppOptions;
class AudioDevice;
class GMCommandMobileConsole;
class InputSource;
class Obstacle;
class Scene;
struct GameEvent;

class GameSession {
public:
    struct Result {
        std::string song;
        int difficulty = 0;
        bool won = false;
        int score = 0;
        int maxCombo = 0;
        int diamonds = 0;
        int livesLeft = 0;
        int notes = 0;
        int64_t frames = 0;
        // |arrival − heard time of its note| over the notes: the arrival at the exact moment the obstacle crossed
        // the runner, the heard time from what the device took.
        double syncMsMax = 0.0;
        double syncMsP99 = 0.0;
        double syncMsMean = 0.0;
    };

    // Why the game cannot start or go on, in words for the player: `what` went wrong ("The song list could not be
    // read") and `detail`, where and why. `usage`: the command line asked for what is not there (an unknown
    // --song), which is answered like any usage error, before a window opens.
    struct Failure {
        std::string what;
        std::string detail;
        bool usage = false;
        std::string Message() const { return detail.empty() ? what : what + ": " + detail; }
    };

    GameSession();
    ~GameSession();

    // Checks what the game needs (the resources, the song list, the screen graph) and builds the first scene:
    // the splash, or in the demo the main scene at once; nothing when it runs, else why not (also logged). It
    // needs no window, so the app asks before it opens one.
    std::optional<Failure> Build(const AppOptions& options, const AudioDevice* device);
    // The bot's input in the demo, or null: the app feeds it to the engine instead of SDL's.
    InputSource* GetBotInput() const;
    // Where the heard audio is read from for the sync figures (the frame the device is heard at, in the mixer's
    // count); by default the device's own account.
    void SetHeardFrameSource(std::function<std::optional<double>()> source) { mHeardFrame = std::move(source); }
    // After the frame's scene passes: the app's few steps in the screen flow, the demo's count.
    void AfterFrame();
    // The developer console on the start-up's object, once the main scene is built; else null.
    GMCommandMobileConsole* GetConsole() const;
    // A file dropped on the window: the song list imports it as if chosen in the file browser.
    void OnFileDropped(const std::string& path);
    bool IsOver() const { return mOver; }
    // Set when the session ended because the demo's or a --once run's song did not load: there is no result.
    const std::optional<Failure>& GetFailure() const { return mFailure; }
    const Result& GetResult() const { return mResult; }
    // Seconds of the song clock (negative before the first note's lead-in), or -1 when no run plays.
    float SongTime() const;
    // A run was asked for and its song and notes are in: the demo's game time runs only then.
    bool IsRunClockOn() const;
    // The selected ball's look (the profile's ball in the ball catalogue): the runner wears it.
    const BallLook& GetBallLook() const { return *mBallLook; }

private:
    struct Parts;
    struct LoadProblem;

    std::optional<Failure> Check(const AppOptions& options);
    void BuildMain(Scene& scene);
    void OnGameEvent(const GameEvent& event);
    void OnStartUpComplete();
    void SelectSong(int index, const char* location);
    void PrepareRun();
    void OnRunEnded();
    bool IsLoading() const;
    void ApplyBallSkin();
    void OnBeat(Obstacle& obstacle);

    std::unique_ptr<Parts> mScene;
    const AppOptions* mOptions = nullptr;
    const AudioDevice* mDevice = nullptr;
    bool mDemo = false;
    bool mOnce = false;
    bool mReady = false;              // the main scene is built: the frame's hooks may reach its parts
    bool mOver = false;
    bool mStartUpSeen = false;        // "init_completed" arrived
    bool mSongPicked = false;         // the app chose the song (demo, --song) once start-up was complete
    bool mRunAsked = false;           // a run was selected and has not ended
    bool mPreparePending = false;     // a run was set up this frame: its sky and skin follow
    bool mRunJustEnded = false;       // the run ended in this frame, which it still counts
    bool mResultShown = false;
    int mSongIndex = -1;              // --song's index, or -1 for the menu's choice
    std::mt19937 mRunRandom;          // the random state the world was built with: the demo's runs start from it
    const BallLook* mBallLook = &BallLooks::ForStyle(0);
    int mSkinStyle = -1;              // the style the runner's mesh was last made for
    std::vector<double> mSyncGaps;    // ms, one per obstacle that reached the runner while its song played
    std::function<std::optional<double>()> mHeardFrame;
    std::optional<Failure> mFailure;
    int mLogSink = 0;
    int mBeatToken = 0;
    int mEventToken = 0;
    std::shared_ptr<LoadProblem> mLoadProblem;   // the last warning logged while a song loads
    Result mResult;
};
