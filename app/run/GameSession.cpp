#include "app/run/GameSession.h"

#include <algorithm>
#include <cmath>
#include "app/AppOptions.h"
#include "app/run/AppViews.h"
#include "engine/Camera.h"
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
}

GameSession::GameSession() = default;

GameSession::~GameSession()
{
    if (mBeatToken) Obstacle::onBeat.Unsubscribe(mBeatToken);
}

bool GameSession::Build(const AppOptions& options, AppViews& views, const AudioDevice* device)
{
    mViews = &views;
    mDevice = device;
    mDemo = options.demo;
    mOnce = options.demo || options.once;
    mDifficulty = options.difficulty;
    mLevel = options.level;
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
    const std::optional<std::string> catalogue = TextResource::Load("Songs");
    if (!catalogue || !s.songs->LoadSong(*catalogue)) {
        Log::Error("GameSession: no song catalogue in ", Paths::AssetsFolder());
        return false;
    }
    s.profile->Init();
    // The balls' pictures by position in the ball list, named after each ball, for the life row and the popups.
    if (const BallShopInfoListPtr& balls = s.shop->GetBalls())
        for (const BallShopInfoPtr& ball : *balls) s.shop->BallSprites.push_back("ball_" + ball->ID);
    if (!options.ballId.empty()) {
        if (s.shop->GetBall(options.ballId) && s.shop->GetBall(options.ballId)->ID == options.ballId)
            s.profile->SetBallID(options.ballId);
        else
            Log::Warning("GameSession: no ball with the ID '", options.ballId, "' in the ball catalogue; keeping '",
                         s.profile->BallID(), "'");
    }

    // The session controller on the world's session object; its audio source plays the song.
    if (!world.session || !world.objectMgr || !world.character || !world.camera) {
        Log::Error("GameSession: the world has no session object, spawner, runner or main camera");
        return false;
    }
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
    if (!options.songId.empty() && (mSongIndex < 0 || s.songs->GetSong(mSongIndex)->ID != options.songId)) {
        Log::Error("GameSession: no song with the ID '", options.songId, "' in the catalogue");
        return false;
    }
    if (mSongIndex < 0) {
        Log::Error("GameSession: the catalogue has no songs");
        return false;
    }
    mBeatToken = Obstacle::onBeat.Subscribe([this](Obstacle& obstacle) { OnBeat(obstacle); });
    StartSong();
    return true;
}

InputSource* GameSession::GetBotInput() const { return mScene ? mScene->botInput.get() : nullptr; }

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
    if (!mScene || mOver) return;
    Parts& s = *mScene;
    if (!IsLoading()) ++mResult.frames;       // the loading's frames depend on the worker, not on the game
    mResult.maxCombo = std::max(mResult.maxCombo, s.game->GetCombo());
    OnEvents();
    if (s.game->GetState() == GameMgr::STATE::INGAME_LOAD_FAIL && !mRunEnded) {
        Log::Error("GameSession: the song '", mResult.song, "' did not load");
        mRunEnded = true;
    }
    if (!mRunEnded) return;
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
    if (!mScene || !mScene->game) return false;
    const GameMgr::STATE state = mScene->game->GetState();
    return state == GameMgr::STATE::INGAME_INIT_OBJECT || state == GameMgr::STATE::INGAME_LOAD_DATA;
}

float GameSession::SongTime() const
{
    if (!mScene || !mScene->objects) return -1.0f;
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

