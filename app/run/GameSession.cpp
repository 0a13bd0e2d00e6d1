#include "app/run/GameSession.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include "app/AppOptions.h"
#include "app/run/AppViews.h"
#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/GameEventBus.h"
#include "game/assets/StreamingAssetLoader.h"
#include "game/config/Config.h"
#include "game/core/GameEvents.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"
#include "game/data/TextResource.h"
#include "game/session/GameMgr.h"
#include "game/world/BackgroundBuilder.h"
#include "game/world/BackgroundBeat.h"
#include "game/world/Character.h"
#include "game/world/ObjectMgr.h"
#include "game/world/RunnerBot.h"
#include "game/world/WorldBuilder.h"
#include "game/world/Obstacle.h"

struct GameSession::Parts {
    ::Scene* scene = nullptr;
    GameMgr* game = nullptr;
    ObjectMgr* objects = nullptr;
    SongMgr* songs = nullptr;
    ProfileMgr* profile = nullptr;
    ShopMgr* shop = nullptr;
    BackgroundBeat* background = nullptr;
    AudioSource* audio = nullptr;
    MeshRenderer* ball = nullptr;          // the runner's visible ball
    std::unique_ptr<RunnerBot> bot;
    std::unique_ptr<ScriptedInput> botInput;
};

struct GameSession::LoadProblem {
    std::mutex lock;          // the log's sinks run on whichever thread logs
    bool watching = false;
    std::string last;
};

namespace {
// The first song the player may play: the catalogue's first unlocked one.
int FirstUnlocked(const SongMgr& songs)
{
    const SongInfoListPtr& list = songs.GetSongs();
    if (!list) return -1;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i] && !(*list)[i]->Locked) return static_cast<int>(i);
    return list->empty() ? -1 : 0;
}

// Where, as the player can find it whatever folder the game was started from.
std::string Absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

bool IsPlayable(const SongInfoPtr& song) { return song && !song->ID.empty() && !song->Path.empty(); }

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
}

GameSession::GameSession() = default;

GameSession::~GameSession()
{
    if (mBeatToken) Obstacle::onBeat.Unsubscribe(mBeatToken);
    if (mLogSink) Log::RemoveSink(mLogSink);
}

std::optional<GameSession::Failure> GameSession::Build(const AppOptions& options, AppViews& views, const AudioDevice* device)
{
    mDevice = device;
    std::optional<Failure> failure = BuildScene(options, views);
    if (failure && !failure->usage) Log::Error("GameSession: ", failure->Message());   // a usage error has its own line
    mReady = !failure;
    return failure;
}

std::optional<GameSession::Failure> GameSession::BuildScene(const AppOptions& options, AppViews& views)
{
    mViews = &views;
    mDemo = options.demo;
    mOnce = options.demo || options.once;
    mDifficulty = options.difficulty;
    mLevel = options.level;
    const std::string& assets = Paths::AssetsFolder();
    if (!Files::IsDirectory(assets)) return Failure{"The game's resources folder is missing", Absolute(assets)};
    mScene = std::make_unique<Parts>();
    Config::RemoteDefault = Config::Remote;

    Parts& s = *mScene;
    s.scene = &SceneManager::LoadScene("Main");
    ::Scene& scene = *s.scene;

    // The runner world: the session's object with the song's source, camera rig, road, runner, spawner.
    const MainWorld world = WorldBuilder::Build(scene);
    const BackgroundBuilder::Built backdrop = BackgroundBuilder::Build(scene);
    s.background = backdrop.beat;

    // Catalogue and profile.
    GameObject* data = scene.CreateGameObject("Data");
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
    s.profile->Init();
    // The balls' pictures by position in the ball list, named after each ball, for the life row and the popups.
    if (const BallShopInfoListPtr& balls = s.shop->GetBalls())
        for (const BallShopInfoPtr& ball : *balls) s.shop->BallSprites.push_back("ball_" + ball->ID);
    if (!options.ballId.empty()) {
        const BallShopInfoPtr ball = s.shop->GetBall(options.ballId);
        if (!ball || ball->ID != options.ballId)
            Log::Warning("GameSession: no ball with the ID '", options.ballId, "' in the ball catalogue; keeping '",
                         s.profile->BallID(), "'");
        else if (ball->Locked)
            Log::Warning("GameSession: the ball '", options.ballId, "' is still locked (win it in the shop first); keeping '",
                         s.profile->BallID(), "'");
        else
            s.profile->SetBallID(options.ballId);
    }

    // The session controller on the world's session object; its audio source plays the song.
    if (!world.session || !world.objectMgr || !world.character || !world.camera)
        return Failure{"The main scene could not be built", "the world has no session object, spawner, runner or main camera"};
    s.audio = world.mainAudio;
    s.game = world.session->GetComponent<GameMgr>();
    if (!s.game) s.game = world.session->AddComponent<GameMgr>();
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
    if (s.objects) s.objects->MainAudio = s.audio;
    s.game->SetViews(&views);
    // A difficulty from the command line is this run of the game's choice: the catalogue and the profile keep theirs.
    if (mDifficulty >= 0) s.game->SetDifficultyOverride(static_cast<Difficulty>(mDifficulty));
    StreamingAssetLoader::Instance();
    if (options.demo) {
        const RunnerBot::MODE mode = RunnerBot::ParseMode(options.bot).value_or(RunnerBot::MODE::PERFECT);
        s.bot = std::make_unique<RunnerBot>(mode, options.seed);
        s.botInput = std::make_unique<ScriptedInput>();
        s.bot->Attach(*s.botInput);
    }

    // The song: the one asked for, else the first unlocked one.
    mSongIndex = options.songId.empty() ? FirstUnlocked(*s.songs) : s.songs->GetSongIndexById(options.songId);
    if (!options.songId.empty() && s.songs->GetSong(mSongIndex)->ID != options.songId)
        return Failure{"--song " + options.songId + ": there is no such song; the songs are " + SongIds(songs), "", true};

    // A song that does not load says why only in the log: keep its last warning for the player.
    mLoadProblem = std::make_shared<LoadProblem>();
    mLogSink = Log::AddSink([problem = mLoadProblem](LogSeverity severity, std::string_view line) {
        if (severity == LogSeverity::INFO) return;
        std::lock_guard lock(problem->lock);
        if (problem->watching) problem->last = line;
    });
    mBeatToken = Obstacle::onBeat.Subscribe([this](Obstacle& obstacle) { OnBeat(obstacle); });
    StartSong();
    return std::nullopt;
}

InputSource* GameSession::GetBotInput() const { return mReady ? mScene->botInput.get() : nullptr; }

void GameSession::StartSong()
{
    Parts& s = *mScene;
    const SongInfoPtr song = s.songs->GetSong(mSongIndex);
    if (s.background && song) s.background->ShowForSong(song->Background);
    ApplyBallSkin();
    mRunEnded = false;
    mResultTime = 0.0f;
    mViews->ClearRun();
    mResult = {};
    mResult.song = song ? song->ID : std::string();
    mResult.difficulty = song ? static_cast<int>(s.game->GetRunDifficulty(*song)) : 0;
    mSyncCount = 0;
    mSyncSum = 0.0;
    {
        std::lock_guard lock(mLoadProblem->lock);
        mLoadProblem->watching = true;
        mLoadProblem->last.clear();
    }
    s.game->SetSongIndex(mSongIndex);
    s.game->SetSongLocation("app");
    s.game->Init();
    // The session unlocked the features of the profile's level; features are only ever added, so a higher level
    // asked for on the command line adds the rest without touching the profile.
    if (mLevel >= 0) s.objects->UpdateFeatures(mLevel);
}

void GameSession::OnBeat(Obstacle& obstacle)
{
    AudioSource* audio = mScene ? mScene->audio : nullptr;
    if (!audio || !audio->IsPlaying()) return;
    // What has been heard: the device's play position less what still waits in its buffer.
    const double heard = audio->GetTime() - (mDevice ? mDevice->GetLatency() : 0.0);
    const double gapMs = std::abs(heard - obstacle.GetNoteData().timeAppear) * 1000.0;
    mResult.syncMsMax = std::max(mResult.syncMsMax, gapMs);
    mSyncSum += gapMs;
    ++mSyncCount;
}

void GameSession::AfterFrame(float unscaledDeltaTime)
{
    if (!mReady || mOver) return;
    Parts& s = *mScene;
    if (!IsLoading()) ++mResult.frames;       // the loading's frames depend on the worker, not on the game
    mResult.maxCombo = std::max(mResult.maxCombo, s.game->GetCombo());
    OnEvents();
    const GameMgr::STATE state = s.game->GetState();
    if (state == GameMgr::STATE::INGAME_TOUCH_TO_PLAY) {
        mFailedInARow = 0;
        std::lock_guard lock(mLoadProblem->lock);
        mLoadProblem->watching = false;
    }
    if (state == GameMgr::STATE::INGAME_LOAD_FAIL && !mRunEnded) OnLoadFailed();
    if (mOver || !mRunEnded) return;
    mResultTime += unscaledDeltaTime;
    if (mOnce) {
        mOver = true;
        return;
    }
    if (mResultTime >= NEXT_SONG_DELAY) {
        const SongInfoPtr next = s.songs->GetNextSong(mSongIndex);
        mSongIndex = next ? s.songs->GetSongIndexById(next->ID) : 0;
        StartSong();
    }
}

void GameSession::OnLoadFailed()
{
    std::string reason;
    {
        std::lock_guard lock(mLoadProblem->lock);
        reason = WithoutModule(mLoadProblem->last);
        mLoadProblem->watching = false;
    }
    Log::Error("GameSession: the song '", mResult.song, "' did not load");
    mRunEnded = true;
    ++mFailedInARow;
    const size_t songCount = mScene->songs->GetSongs()->size();
    // The window moves on to the next song; it gives up once every song had its turn and none loaded.
    if (!mOnce && static_cast<size_t>(mFailedInARow) < songCount) return;
    const SongInfoPtr song = mScene->songs->GetSong(mSongIndex);
    const std::string name = "\"" + (song && !song->Name.empty() ? song->Name : mResult.song) + "\"";
    if (reason.empty()) reason = "the log says more";
    if (mOnce || songCount == 1)
        mFailure = Failure{"The song " + name + " could not be loaded", reason};
    else
        mFailure = Failure{"None of the " + std::to_string(songCount) + " songs could be loaded", "the last, " + name + ": " + reason};
    mOver = true;
}

void GameSession::OnEvents()
{
    Parts& s = *mScene;
    mViews->TakeEvents(mEvents);
    for (const GameEventKey event : mEvents) {
        if (event == GameEvents::SELECT_SONG) {
            s.game->Init();
        } else if (event == GameEvents::YOU_WIN && !mRunEnded) {
            // The result view: the run is over, won or lost.
            mRunEnded = true;
            mResult.won = s.game->GetLife() > 0;
            mResult.score = s.game->GetScore();
            mResult.diamonds = s.game->GetDiamondReward();
            mResult.livesLeft = s.game->GetLife();
            mResult.notes = s.objects->GetNoteTotal();
            mResult.syncMsMean = mSyncCount ? mSyncSum / mSyncCount : 0.0;
        } else if (event == GameEvents::YOU_LOSE || event == GameEvents::CHECK_REWARD) {
            s.game->NoThanks();       // no continue video and no ball reward without the screens
        }
        GameEventBus::Send(event);
    }
}

bool GameSession::IsLoading() const
{
    if (!mReady) return false;
    const GameMgr::STATE state = mScene->game->GetState();
    return state == GameMgr::STATE::INGAME_INIT_OBJECT || state == GameMgr::STATE::INGAME_LOAD_DATA;
}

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

