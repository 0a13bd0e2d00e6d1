// GameSession — the app's run of the game until the screens exist: builds the main scene (the runner world, the
// background, the session controller, the catalogue and the profile), starts the chosen song, moves on to the
// next one after each run, and in the demo stops after one run and keeps its result.
//
// The session controller sends its game events to AppViews; this class plays the listener's part for the few
// that lead somewhere without a menu ("select_song" starts the run, "you_win" ends it).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "engine/Color.h"
#include "engine/ui/GameEventKey.h"
#include "game/data/BallLooks.h"

struct AppOptions;
class AppViews;
class AudioDevice;
class BackgroundBeat;
class GameMgr;
class InputSource;
class Obstacle;
class ObjectMgr;
class Scene;
class Transform;

class GameSession {
public:
    static constexpr float NEXT_SONG_DELAY = 3.0f;    // seconds the result stays before the next song starts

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
        double syncMsMax = 0.0;       // largest |heard audio time − note time| at an obstacle's arrival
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

    // Builds the scene and starts the first song; nothing when it runs, else why not (also logged). It needs no
    // window, so the app asks before it opens one.
    std::optional<Failure> Build(const AppOptions& options, AppViews& views, const AudioDevice* device);
    // The bot's input in the demo, or null: the app feeds it to the engine instead of SDL's.
    InputSource* GetBotInput() const;
    // After the frame's scene passes: reacts to the session's events, counts the demo.
    void AfterFrame(float unscaledDeltaTime);
    bool IsOver() const { return mOver; }
    // Set when the session ended because a song did not load (the demo's or a --once run's only song, or every
    // song of the list in turn): the run has no result.
    const std::optional<Failure>& GetFailure() const { return mFailure; }
    const Result& GetResult() const { return mResult; }
    // Seconds of the song clock (negative before the first note's lead-in), or -1 when no run plays.
    float SongTime() const;
    // The session is setting up a run or waiting for its song and notes (a worker loads them).
    bool IsLoading() const;
    // The selected ball's look (the profile's ball in the ball catalogue): the runner wears it, the HUD's life
    // icons show it.
    const BallLook& GetBallLook() const { return *mBallLook; }

private:
    std::optional<Failure> BuildScene(const AppOptions& options, AppViews& views);
    void StartSong();
    void OnLoadFailed();
    void ApplyBallSkin();
    void OnBeat(Obstacle& obstacle);
    void OnEvents();

    struct Parts;
    std::unique_ptr<Parts> mScene;
    AppViews* mViews = nullptr;
    const AudioDevice* mDevice = nullptr;
    bool mDemo = false;
    bool mOnce = false;
    bool mReady = false;              // built: the frame's hooks may reach the scene's parts
    bool mOver = false;
    bool mRunEnded = false;
    float mResultTime = 0.0f;
    int mSongIndex = 0;
    int mDifficulty = -1;
    int mLevel = -1;
    int mBeatToken = 0;
    const BallLook* mBallLook = &BallLooks::ForStyle(0);
    int mSkinStyle = -1;              // the style the runner's mesh was last made for
    int mSyncCount = 0;
    double mSyncSum = 0.0;
    int mFailedInARow = 0;            // songs that did not load since the last one that did
    std::optional<Failure> mFailure;
    int mLogSink = 0;
    struct LoadProblem;
    std::shared_ptr<LoadProblem> mLoadProblem;   // the last warning logged while a song loads
    Result mResult;
    std::vector<GameEventKey> mEvents;
};
