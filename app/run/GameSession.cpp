#include "app/run/GameSession.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include "app/AppOptions.h"
#include "app/run/AdsRun.h"
#include "app/run/AnalyticsRun.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/GameEventBus.h"
#include "engine/ui/ScreenGraph.h"
#include "engine/ui/View.h"
#include "game/assets/StreamingAssetLoader.h"
#include "game/config/Config.h"
#include "game/config/Init.h"
#include "game/core/GameEvents.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"
#include "game/data/TextResource.h"
#include "game/devtools/AdHelperConsoleAds.h"
#include "game/devtools/GMCommandMobileConsole.h"
#include "game/screens/GameEventMgr.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MainScreens.h"
#include "game/screens/Reward.h"
#include "game/screens/ScreenViews.h"
#include "game/screens/SplashScreen.h"
#include "game/screens/YouWin.h"
#include "game/services/GameInitialManager.h"
#include "game/services/LocalNotification.h"
#include "game/services/SocialSdkMgr.h"
#include "game/session/ChallengeMgr.h"
#include "game/session/GameMgr.h"
#include "game/world/BackgroundBeat.h"
#include "game/world/BackgroundBuilder.h"
#include "game/world/Character.h"
#include "game/world/ObjectMgr.h"
#include "game/world/Obstacle.h"
#include "game/world/RunnerBot.h"
#include "game/world/WorldBuilder.h"

struct GameSession::Parts {
    GameMgr* game = nullptr;
    ObjectMgr* objects = nullptr;
    SongMgr* songs = nullptr;
    ProfileMgr* profile = nullptr;
    ShopMgr* shop = nullptr;
    BackgroundBeat* background = nullptr;
    AudioSource* audio = nullptr;
    MeshRenderer* ball = nullptr;          // the runner's visible ball
    MainScreens screens;
    std::unique_ptr<ScreenViews> views;
    std::string graph;                     // the screen graph's text, checked before the splash
    std::unique_ptr<RunnerBot> bot;
    std::unique_ptr<ScriptedInput> botInput;
    std::unique_ptr<AnalyticsRun> analytics;
    std::unique_ptr<AdsRun> ads;           // after the analytics, whose attribution start it passes on
    GMCommandMobileConsole* console = nullptr;
    AdHelperConsoleAds consoleAds;         // the console's ad commands, on the game's ad orchestration
};

struct GameSession::LoadProblem {
    std::mutex lock;          // the log's sinks run on whichever thread logs
    bool watching = false;
    std::string last;
};

namespace {
// Where, as the player can find it whatever folder the game was started from.
std::string Absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

bool IsPlayable(const SongInfoPtr& song) { return song && !song->ID.empty() && !song->Path.empty(); }

// The first song the demo plays: the catalogue's first unlocked one.
int FirstUnlocked(const SongMgr& songs)
{
    const SongInfoListPtr& list = songs.GetSongs();
    if (!list) return -1;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i] && !(*list)[i]->Locked) return static_cast<int>(i);
    return list->empty() ? -1 : 0;
}

std::string SongIds(const SongInfoList& list)
{
    std::string ids;
    for (const SongInfoPtr& song : list) {
        if (!IsPlayable(song)) continue;
        if (!ids.empty()) ids += ", ";
        ids += song->ID;
    }
    return ids;
}

// "StreamingAssetLoader: cannot load audio …" reads as "cannot load audio …": the player needs the reason, the
// log already names the module.
std::string WithoutModule(std::string_view line)
{
    const size_t colon = line.find(": ");
    if (colon != std::string_view::npos && colon > 0 && line.substr(0, colon).find(' ') == std::string_view::npos)
        line.remove_prefix(colon + 2);
    return std::string(line);
}
} // namespace

GameSession::GameSession() = default;

GameSession::~GameSession()
{
    if (mBeatToken) Obstacle::onBeat.Unsubscribe(mBeatToken);
    if (mEventToken) GameEventBus::RemoveListener(mEventToken);
    if (mLogSink) Log::RemoveSink(mLogSink);
}

std::optional<GameSession::Failure> GameSession::Build(const AppOptions& options, const AudioDevice* device)
{
    mOptions = &options;
    mDevice = device;
    mDemo = options.demo;
    mOnce = options.demo || options.once;
    std::optional<Failure> failure = Check(options);
    if (failure) {
        if (!failure->usage) Log::Error("GameSession: ", failure->Message());   // a usage error has its own line
        return failure;
    }
    // A song that does not load says why only in the log: keep its last warning for the player.
    mLoadProblem = std::make_shared<LoadProblem>();
    mLogSink = Log::AddSink([problem = mLoadProblem](LogSeverity severity, std::string_view line) {
        if (severity == LogSeverity::INFO) return;
        std::lock_guard lock(problem->lock);
        if (problem->watching) problem->last = line;
    });
    mEventToken = GameEventBus::AddListener([this](const GameEvent& event) { OnGameEvent(event); });

    // The demo has no one to watch a splash: its run starts from the main scene at once.
    if (mDemo) {
        BuildMain(SceneManager::LoadScene(SplashScreen::MAIN_SCENE));
        return std::nullopt;
    }
    SplashScreen::Build(SceneManager::LoadScene("Splash"), [this](Scene& scene) { BuildMain(scene); });
    return std::nullopt;
}

// What the game cannot start without, known before any scene: the catalogue and the profile live in the
// persistent scene, so the menus find them after the splash.
std::optional<GameSession::Failure> GameSession::Check(const AppOptions& options)
{
    const std::string& assets = Paths::AssetsFolder();
    if (!Files::IsDirectory(assets)) return Failure{"The game's resources folder is missing", Absolute(assets)};
    mScene = std::make_unique<Parts>();
    Parts& s = *mScene;

    GameObject* data = SceneManager::Persistent().CreateGameObject("Data");
    s.songs = data->AddComponent<SongMgr>();
    s.shop = data->AddComponent<ShopMgr>();
    s.profile = data->AddComponent<ProfileMgr>();
    s.profile->SongMgr = s.songs;
    s.profile->ShopMgr = s.shop;
    const std::string songsPath = Absolute(TextResource::PathOf("Songs"));
    if (const std::string why = Files::WhyUnreadable(songsPath); !why.empty())
        return Failure{"The song list could not be read", songsPath + ": " + why};
    const std::optional<std::string> catalogue = TextResource::Load("Songs");
    std::string why = "it cannot be read";
    if (!catalogue || !s.songs->LoadSong(*catalogue, false, &why))
        return Failure{"The song list could not be read", songsPath + ": " + why};
    const SongInfoList& songs = *s.songs->GetSongs();
    if (songs.empty()) return Failure{"The song list has no songs", songsPath};
    if (std::none_of(songs.begin(), songs.end(), IsPlayable))
        return Failure{"The song list has no song that can be played",
                       songsPath + ": every song needs an \"ID\" and a \"Path\""};
    // The stored profile now, so it is on disk (a first start's included) however soon the game is stopped;
    // start-up merges it again with the catalogue the remote configuration settles on.
    s.profile->Init();
    // The balls' pictures by position in the ball list, named after each ball, for the life row and the popups.
    if (const BallShopInfoListPtr& balls = s.shop->GetBalls())
        for (const BallShopInfoPtr& ball : *balls) s.shop->BallSprites.push_back("ball_" + ball->ID);

    // The song the command line (or the demo) plays once start-up is complete; else the menu chooses.
    if (!options.songId.empty()) {
        mSongIndex = s.songs->GetSongIndexById(options.songId);
        if (s.songs->GetSong(mSongIndex)->ID != options.songId)
            return Failure{"--song " + options.songId + ": there is no such song; the songs are " + SongIds(songs), "", true};
    } else if (options.demo) {
        mSongIndex = FirstUnlocked(*s.songs);
    }

    const std::string graphPath = Absolute(TextResource::PathOf(MainScreens::GRAPH_RESOURCE));
    std::optional<std::string> graph = MainScreens::LoadGraphText();
    if (!graph) return Failure{"The screen graph could not be read", graphPath + ": " + Files::WhyUnreadable(graphPath)};
    std::vector<std::string> problems;
    if (!ScreenGraph::Parse(*graph, MainScreens::ViewNames(), MainScreens::EventNames(), &problems)) {
        std::string text;
        for (size_t i = 0; i < problems.size(); ++i) text += (i ? "; " : "") + problems[i];
        return Failure{"The screen graph cannot be used", graphPath + ": " + text};
    }
    s.graph = std::move(*graph);
    return std::nullopt;
}

void GameSession::BuildMain(Scene& scene)
{
    Parts& s = *mScene;
    Config::RemoteDefault = Config::Remote;

    // The runner world: the session's object with the song's source, camera rig, road, runner, spawner.
    const MainWorld world = WorldBuilder::Build(scene);
    const BackgroundBuilder::Built backdrop = BackgroundBuilder::Build(scene);
    s.background = backdrop.beat;
    // Every run of the demo starts from the random state the world was built with, whatever the screens drew
    // before it: one seed, one result.
    mRunRandom = Random::GetState();
    mBeatToken = Obstacle::onBeat.Subscribe([this](Obstacle& obstacle) { OnBeat(obstacle); });

    s.audio = world.mainAudio;
    s.game = world.session ? world.session->GetComponent<GameMgr>() : nullptr;
    if (world.session && !s.game) s.game = world.session->AddComponent<GameMgr>();
    if (!s.game || !world.objectMgr || !world.character || !world.camera) {
        mFailure = Failure{"The main scene could not be built", "the world has no session object, spawner, runner or main camera"};
        Log::Error("GameSession: ", mFailure->Message());
        mOver = true;
        return;
    }
    s.objects = world.objectMgr;
    if (world.character->CharacterModel) s.ball = world.character->CharacterModel->GetComponent<MeshRenderer>();
    s.game->MainCamera = world.camera;
    s.game->TargetCamera = world.targetCamera;
    s.game->BGCamera = backdrop.camera;
    s.game->MainCharacter = world.character;
    s.game->ObjectMgr = s.objects;
    s.game->SongMgr = s.songs;
    s.game->ShopMgr = s.shop;
    s.game->ProfileMgr = s.profile;
    s.game->MainAudio = s.audio;
    s.objects->MainAudio = s.audio;
    // A difficulty from the command line is this run of the game's choice: the catalogue and the profile keep theirs.
    if (mOptions->difficulty >= 0) s.game->SetDifficultyOverride(static_cast<Difficulty>(mOptions->difficulty));
    // Where the network check before a rewarded video asks: a setting, so an offline machine can stand in a
    // reachable address of its own (the UI paths point it at a local file).
    StreamingAssetLoader* loader = StreamingAssetLoader::Instance();
    if (const char* check = std::getenv("TUMBLEROO_INTERNET_CHECK_URL"); check && *check)
        loader->InternetCheckAddress = check;

    std::string why;
    std::optional<MainScreens> screens = MainScreens::Build(scene, s.graph, s.songs, s.profile, s.shop, &why);
    if (!screens) {        // checked before the splash; only a builder's own fault lands here
        mFailure = Failure{"The screens could not be built", why};
        mOver = true;
        return;
    }
    s.screens = *screens;
    s.views = std::make_unique<ScreenViews>(s.screens);
    s.game->SetViews(s.views.get());
    s.game->SetChallenges(ChallengeMgr::Instance());
    s.analytics = std::make_unique<AnalyticsRun>();
    s.analytics->Start(scene, *s.game);
    s.ads = std::make_unique<AdsRun>();
    s.ads->Start(scene, s.songs, s.analytics.get());
    s.game->SetAdOrchestrator(s.ads->Orchestrator());   // the rewards' videos and the interstitials
    if (mDemo) s.screens.Init->Delay = 0.0f;     // game time stands still outside the demo's run
    if (mDemo) {
        const RunnerBot::MODE mode = RunnerBot::ParseMode(mOptions->bot).value_or(RunnerBot::MODE::PERFECT);
        s.bot = std::make_unique<RunnerBot>(mode, mOptions->seed);
        s.botInput = std::make_unique<ScriptedInput>();
        s.bot->Attach(*s.botInput);
    }
    // The services' start-up: the main-thread queue and the cloud (whose fetch Init waits for) when it starts,
    // the ads and the attribution a tenth of a second later; the console's object waits hidden.
    GameInitialManager* services = scene.CreateGameObject("GameInitialManager")->AddComponent<GameInitialManager>();
    services->gmCommand = scene.CreateGameObject("GMCommand");
    s.console = services->gmCommand->AddComponent<GMCommandMobileConsole>();
    s.console->GetCommands().SetAds(&s.consoleAds);
    services->SetServices(s.ads.get());
    scene.CreateGameObject("SocialSdkMgr")->AddComponent<SocialSdkMgr>();
    // The invitation back into the game is scheduled from the main menu, over the game's own settings store.
    if (s.screens.MainMenu) s.screens.MainMenu->GetGameObject().AddComponent<LocalNotification>();
    mReady = true;
}

GMCommandMobileConsole* GameSession::GetConsole() const { return mReady ? mScene->console : nullptr; }

InputSource* GameSession::GetBotInput() const { return mScene ? mScene->botInput.get() : nullptr; }

void GameSession::OnGameEvent(const GameEvent& event)
{
    if (!mReady) return;
    Parts& s = *mScene;
    const GameEventKey key = event.key;
    if (key == GameEvents::INIT_COMPLETED && !mStartUpSeen) {
        mStartUpSeen = true;
        OnStartUpComplete();
    } else if (key == GameEvents::SELECT_SONG || key == GameEvents::NEXT_SONG || key == GameEvents::RETRY ||
               key == GameEvents::RELOAD) {
        // The song's sky and the ball's skin go with the run, once the listener (which may change the song) has
        // set it up: after the frame's logic.
        mRunAsked = true;
        mResultShown = false;
        mPreparePending = true;
    } else if (key == GameEvents::YOU_LOSE && s.bot) {
        s.game->NoThanks();          // the bot declines the continue offer
    } else if (key == GameEvents::CHECK_REWARD || key == GameEvents::YOU_WIN) {
        // A win shows the progress gift first while a ball can be won; the result view follows from it.
        OnRunEnded();
    } else if (key == GameEvents::HOME || key == GameEvents::HOME_FINISH || key == GameEvents::HOME_LOADING) {
        mRunAsked = false;
    }
}

void GameSession::OnStartUpComplete()
{
    Parts& s = *mScene;
    // --ball: the profile is loaded now.
    const std::string& ballId = mOptions->ballId;
    if (!ballId.empty()) {
        const BallShopInfoPtr ball = s.shop->GetBall(ballId);
        if (!ball || ball->ID != ballId)
            Log::Warning("GameSession: no ball with the ID '", ballId, "' in the ball catalogue; keeping '",
                         s.profile->BallID(), "'");
        else if (ball->Locked)
            Log::Warning("GameSession: the ball '", ballId, "' is still locked (win it in the shop first); keeping '",
                         s.profile->BallID(), "'");
        else
            s.profile->SetBallID(ballId);
    }
    if (mSongIndex < 0) return;          // the menu leads on (and on the first launch, plays the first song)
    // The command line chose the song: the menu's first-launch start does not choose another.
    if (s.profile->FirstLaunch()) s.profile->SetFirstLaunch(false);
    mSongPicked = true;
}

void GameSession::SelectSong(int index, const char* location)
{
    Parts& s = *mScene;
    if (mDemo) Random::SetState(mRunRandom);
    s.game->SetSongIndex(index);
    GameEventMgr::SendEventWithLocation(GameEvents::SELECT_SONG, location);
}

void GameSession::PrepareRun()
{
    Parts& s = *mScene;
    mPreparePending = false;
    const SongInfoPtr song = s.songs->GetSong(s.game->GetSongIndex());
    if (s.background && song) s.background->ShowForSong(song->Background);
    ApplyBallSkin();
    // The session unlocked the features of the profile's level; features are only ever added, so a higher level
    // asked for on the command line adds the rest without touching the profile.
    if (mOptions->level >= 0) s.objects->UpdateFeatures(mOptions->level);
    mResult = {};
    mResult.song = song ? song->ID : std::string();
    mResult.difficulty = song ? static_cast<int>(s.game->GetRunDifficulty(*song)) : 0;
    mSyncGaps.clear();
    mSyncGaps.reserve(4096);
    std::lock_guard lock(mLoadProblem->lock);
    mLoadProblem->watching = true;
    mLoadProblem->last.clear();
}

void GameSession::OnRunEnded()
{
    if (!mRunAsked) return;
    Parts& s = *mScene;
    mRunAsked = false;
    mRunJustEnded = true;
    mResult.won = s.game->GetLife() > 0;
    mResult.score = s.game->GetScore();
    mResult.diamonds = s.game->GetDiamondReward();
    mResult.livesLeft = s.game->GetLife();
    mResult.notes = s.objects->GetNoteTotal();
    if (!mSyncGaps.empty()) {
        std::vector<double> gaps = mSyncGaps;
        std::sort(gaps.begin(), gaps.end());
        const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(gaps.size())));   // nearest rank
        mResult.syncMsP99 = gaps[std::clamp<size_t>(rank, 1, gaps.size()) - 1];
        mResult.syncMsMax = gaps.back();
        double sum = 0.0;
        for (double g : gaps) sum += g;
        mResult.syncMsMean = sum / static_cast<double>(gaps.size());
    }
}

void GameSession::OnBeat(Obstacle& obstacle)
{
    AudioSource* audio = mScene ? mScene->audio : nullptr;
    if (!audio || !audio->IsPlaying()) return;
    // The song time being heard now, from the frame the device is heard at.
    const std::optional<double> frame = mHeardFrame ? mHeardFrame() : mDevice ? mDevice->GetHeardFrame() : std::nullopt;
    const std::optional<double> heard = frame ? audio->GetTimeAtFrame(*frame) : std::nullopt;
    if (!heard) return;
    // The obstacle crossed the runner a little before this frame noticed it: its note is that far behind now.
    const double crossedAgo = obstacle.GetOvershoot();
    mSyncGaps.push_back(std::abs(*heard - (obstacle.GetNoteData().timeAppear + crossedAgo)) * 1000.0);
}

void GameSession::AfterFrame()
{
    if (!mReady || mOver) return;
    Parts& s = *mScene;
    if (mSongPicked) {
        mSongPicked = false;
        SelectSong(mSongIndex, mDemo ? "Demo" : "Command Line");
    }
    if (mPreparePending) PrepareRun();
    if (mRunAsked || mRunJustEnded) {
        if (!IsLoading()) ++mResult.frames;   // the loading's frames depend on the worker, not on the game
        mResult.maxCombo = std::max(mResult.maxCombo, s.game->GetCombo());
    }
    mRunJustEnded = false;
    if (!mRunAsked) {
        // The demo's bot goes on from the progress gift at once: the demo's game time stands still once the run
        // has ended, so the bar would never fill; the closing gift still counts the win's step.
        if (s.bot && s.screens.Reward && View::IsObjectShown(s.screens.Reward->GetGameObject()))
            GameEventMgr::SendEvent(GameEvents::NEXT_REWARD);
        // The result view shows from the frame the run ended: the demo's (and --once's) end.
        if (!mResultShown && mResult.frames > 0 && s.screens.YouWin &&
            View::IsObjectShown(s.screens.YouWin->GetGameObject())) {
            mResultShown = true;
            if (mOnce) mOver = true;
        }
        return;
    }
    const GameMgr::STATE state = s.game->GetState();
    if (state == GameMgr::STATE::INGAME_TOUCH_TO_PLAY) {
        std::lock_guard lock(mLoadProblem->lock);
        mLoadProblem->watching = false;
    }
    if (state != GameMgr::STATE::INGAME_LOAD_FAIL || !mOnce) return;
    // One run asked for, and its song did not load: that is the end, with the reason from the log.
    std::string reason;
    {
        std::lock_guard lock(mLoadProblem->lock);
        reason = WithoutModule(mLoadProblem->last);
        mLoadProblem->watching = false;
    }
    Log::Error("GameSession: the song '", mResult.song, "' did not load");
    const SongInfoPtr song = s.songs->GetSong(s.game->GetSongIndex());
    const std::string name = "\"" + (song && !song->Name.empty() ? song->Name : mResult.song) + "\"";
    if (reason.empty()) reason = "the log says more";
    mFailure = Failure{"The song " + name + " could not be loaded", reason};
    mOver = true;
}

void GameSession::OnFileDropped(const std::string& path)
{
    if (!mReady || mOver || !mScene->screens.MainMenu) {
        Log::Info("GameSession: '", path, "' was dropped before the song list was ready; not imported");
        return;
    }
    mScene->screens.MainMenu->OnFileDropped(path);
}

bool GameSession::IsLoading() const
{
    if (!mReady) return false;
    const GameMgr::STATE state = mScene->game->GetState();
    return state == GameMgr::STATE::INGAME_INIT_OBJECT || state == GameMgr::STATE::INGAME_LOAD_DATA;
}

bool GameSession::IsRunClockOn() const { return mReady && mRunAsked && !IsLoading(); }

float GameSession::SongTime() const
{
    if (!mReady) return -1.0f;
    const GameMgr::STATE state = mScene->game->GetState();
    if (state != GameMgr::STATE::INGAME_PLAYING && state != GameMgr::STATE::INGAME_LOSE &&
        state != GameMgr::STATE::INGAME_RESULT && state != GameMgr::STATE::INGAME_REWARD)
        return -1.0f;
    return mScene->objects->GetCurrentTime();
}

void GameSession::ApplyBallSkin()
{
    Parts& s = *mScene;
    const BallShopInfoPtr ball = s.shop && s.profile ? s.shop->GetBall(s.profile->BallID()) : nullptr;
    mBallLook = &BallLooks::ForStyle(ball ? ball->Style : 0);
    if (!s.ball || !s.ball->MeshData || mBallLook->Style == mSkinStyle) return;
    // The new skin keeps the size of the ball the world was built with.
    const float radius = 0.5f * (s.ball->MeshData->BoundsMax().x - s.ball->MeshData->BoundsMin().x);
    s.ball->MeshData = BallLooks::MakeMesh(*mBallLook, radius);
    mSkinStyle = mBallLook->Style;
}
