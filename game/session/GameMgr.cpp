// GameMgr — the session state machine and the run's counters.
//
// [SECTION] Life cycle
// [SECTION] Starting a run
// [SECTION] States
// [SECTION] Loading
// [SECTION] Scoring and lives
// [SECTION] End of the song, win, loss
// [SECTION] Leaving, pause, tutorial
// [SECTION] Current song and menus
// [SECTION] Seams
#include "game/session/GameMgr.h"

#include <memory>
#include <optional>
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/ui/KeyFocus.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"
#include "engine/web/WebAddress.h"
#include "game/assets/StreamingAssetLoader.h"
#include "game/config/Config.h"
#include "game/content/BeatDetector.h"
#include "game/content/Difficulty.h"
#include "game/core/GameEvents.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"
#include "game/screens/LuckyEvent.h"
#include "game/world/Character.h"
#include "game/world/ObjectMgr.h"
#include "game/world/Obstacle.h"

namespace {
// The do-nothing seams, shared by every session until the real screens, ads, challenges and analytics arrive.
IGameViews sNoViews;
// The constructor and the setters fall back to these objects, so the code below calls its views,
// challenges and tracking without a null check.
IChallenges sNoChallenges;
ISessionTracking sNoTracking;

constexpr const char* AUDIO_FOLDER = "Audios";
}

// [SECTION] Life cycle

GameMgr::GameMgr() : mViews(&sNoViews), mChallenges(&sNoChallenges), mTracking(&sNoTracking) {}

// Subscribes here and not in the constructor; OnDestroy undoes it.
void GameMgr::Start()
{
    Application::SetVSyncCount(0);
    Application::SetTargetFrameRate(60);
    Input::SetMultiTouchEnabled(false);
    Subscribe();
    StartAdsPacing();
}

void GameMgr::Update()
{
    const float dt = Time::DeltaTime();
    switch (mState) {
    // The objects were reset when the state was entered; the load begins one Update later.
    case STATE::INGAME_INIT_OBJECT: SetState(STATE::INGAME_LOAD_DATA); break;
    case STATE::INGAME_TOUCH_TO_PLAY:
        // A held touch, not a fresh press: the loads answer after the frame's updates, so a finger that is
        // already down starts the run on the frame after touch-to-play began.
        // The confirm key (Enter, a gamepad's A) is that touch on a desktop: a fresh press, as no key is held
        // through the loads.
        if (IsTutorial() || mIsGamePause) break;
        if (Input::GetMouseButton(0) || (Input::GetKeyDown(KEY::CONFIRM) && !KeyFocus::IsConfirmTaken()))
            SetState(STATE::INGAME_PLAYING);
        break;
    // The time spent on the losing screen counts as play time too, until the state changes.
    case STATE::INGAME_PLAYING:
    case STATE::INGAME_LOSE:
        mPlayTime += dt;
        mTracking->AddPlayTimePass(dt);
        break;
    case STATE::NULL_:
    case STATE::INGAME_LOAD_DATA:
    case STATE::INGAME_LOAD_FAIL:
    case STATE::INGAME_WIN:
    case STATE::INGAME_RESULT:
    case STATE::INGAME_REWARD:
        break;
    }
    // From here on the work is done in every state, menus and loading included.
    LookAtTarget();
    UpdateRewardVideoWait(dt);
    UpdateBackKey();
    mSessionDuration += dt;
}

void GameMgr::OnDestroy()
{
    Unsubscribe();
    // The fade's completion callback holds a bare `this` and has no mAlive check, so the tween
    // must not outlive the session.
    if (MainAudio) Tweens::Kill(MainAudio);
    Singleton<GameMgr>::OnDestroy();
}

void GameMgr::Subscribe()
{
    // These events are static and outlive the session, so the tokens are kept to take the handlers
    // off again.
    mBeatToken = Obstacle::onBeat.Subscribe([this](Obstacle& obstacle) { OnBeat(obstacle); });
    mPassToken = Obstacle::onPass.Subscribe([this](Obstacle& obstacle) { OnPass(obstacle); });
    mScoreToken = Obstacle::onScore.Subscribe([this](Obstacle& obstacle) { OnScore(obstacle); });
    mCollisionToken = Character::onCollisionWithObstacle.Subscribe([this] { OnCollisionWithObstacle(); });
    mLuckyWinToken = LuckyEvent::onWin.Subscribe([this] { ShowPlayWithNewBall(); });
}

void GameMgr::Unsubscribe()
{
    if (mBeatToken) Obstacle::onBeat.Unsubscribe(mBeatToken);
    if (mPassToken) Obstacle::onPass.Unsubscribe(mPassToken);
    if (mScoreToken) Obstacle::onScore.Unsubscribe(mScoreToken);
    if (mCollisionToken) Character::onCollisionWithObstacle.Unsubscribe(mCollisionToken);
    if (mLuckyWinToken) LuckyEvent::onWin.Unsubscribe(mLuckyWinToken);
    // Zero stands for "not subscribed", which makes a second call do nothing.
    mBeatToken = mPassToken = mScoreToken = mCollisionToken = mLuckyWinToken = 0;
}

// [SECTION] Starting a run

void GameMgr::ResetHud()
{
    mViews->IngameSetScore(mScore);
    mViews->IngameSetCombo(0);
    mViews->IngameSetProgress(0.0f);
}

// Clears what belongs to one run. Init and Retry call it; Continue does not, since a revived run
// keeps its score, diamonds and play time.
void GameMgr::ResetRun()
{
    mScore = 0;
    mDiamondReward = 0;
    mPlayTime = 0.0f;
    mLife = Config::Remote.Life.Max;
    mLifeIncrease = 0;
    mLifeDecrease = 0;
    mCombo = 0;
    mNoteStartIndex = 0;
    mPercentCompleted = 0.0f;
    mIsGameCompleted = false;        // an endless run's completion must not carry into the next run
    ResetHud();
}

// Starts the current song from its first note. The counters and the tuning have to be ready before
// SetState, because that call enters INGAME_INIT_OBJECT at once and resets the world objects.
void GameMgr::Init()
{
    ResetRun();

    const SongInfoPtr song = GetCurrentSong();
    mViews->MainMenuTagSelected(mSongIndex);
    // Needs the profile's previous song to take its highlight off, so it comes before
    // SetLastSongId replaces that song.
    mViews->MainMenuSetSongHightLight(GetLastSongIndex(), false);
    if (ProfileMgr) {
        if (song) ProfileMgr->SetLastSongId(song->ID);
        ProfileMgr->SetLuckyEventStartSongCount(ProfileMgr->LuckyEventStartSongCount() + 1);
    }
    ApplyDifficult();
    mTracking->TrackingSongStart(song);
    SetState(STATE::INGAME_INIT_OBJECT);
}

// Plays the same song again from the start without Init's profile and menu updates, as the song
// has not changed.
void GameMgr::Retry()
{
    mTracking->TrackingButtonClick("Retry at Result");
    ResetRun();
    ApplyDifficult();
    mSongLocation = "Result retry";
    mTracking->TrackingSongStart(GetCurrentSong());
    SetState(STATE::INGAME_INIT_OBJECT);
}

void GameMgr::Reload()
{
    mTracking->TrackingButtonClick("Reload");
    mTracking->Track1st("loading_reload");
    mViews->LoadingHideLoadingError();
    Init();
}

// Revives a lost run where it stopped. ApplyDifficult is not called, so the tuning set at the
// run's start stays in force, a challenge's values included.
void GameMgr::Continue()
{
    mLife = Config::Remote.Life.Max;
    mCombo = 0;
    // Read before SetState, whose EnterInitObject resets ObjectMgr. EnterPlaying later hands this
    // index to ObjectMgr->Init, so the run resumes at this note.
    mNoteStartIndex = ObjectMgr->GetCurrentNoteIndex();
    mPercentCompleted = ObjectMgr->GetPercentCompleted();
    mViews->IngameSetCombo(0);
    mViews->IngameSetLife(mLife);
    mViews->IngameSetProgress(0.0f);
    mViews->IngameSetProgress(mPercentCompleted);
    mTracking->TrackingButtonClick("Revival");
    mTracking->TrackingSongRevival(GetCurrentSong(), Process(), mScore);
    SetState(STATE::INGAME_INIT_OBJECT);
    mViews->SendGameEvent(GameEvents::CONTINUE_COMPLETED);
}

// Builds the run's tuning in layers, later ones winning: the defaults, the values for the player's
// own songs, the song's own values, then an active challenge. The live configuration is shared and
// lasts between runs, so without the first layer one run's challenge or song values would leak
// into the next.
void GameMgr::ApplyDifficult()
{
    ConfigDifficult& live = Config::Remote.Difficult;
    const ConfigDifficult& base = Config::RemoteDefault.Difficult;
    live.BallFlyTimeDecreaseRate = base.BallFlyTimeDecreaseRate;
    live.BallAlignmentDuration = base.BallAlignmentDuration;
    live.BallFlyTimeMin = base.BallFlyTimeMin;
    live.BallFlyTimeMax = base.BallFlyTimeMax;
    live.BasketScale = base.BasketScale;
    live.DiamondFlyTime = base.DiamondFlyTime;
    Config::Remote.Obstacle.Max = Config::RemoteDefault.Obstacle.Max;
    Config::Remote.Obstacle.ThrowDuration = Config::RemoteDefault.Obstacle.ThrowDuration;

    const SongInfoPtr song = GetCurrentSong();
    // With no song the defaults stand, and a challenge is not applied either.
    if (!song) return;
    if (SongMgr && SongMgr->IsMySong(song->ID)) {
        live.BallFlyTimeDecreaseRate = 0.0035f;
        live.BallAlignmentDuration = 0.3f;
        live.BallFlyTimeMin = 1.0f;
    }
    // Zero or less means the song does not set the value. For a player's own song, a
    // BallFlyTimeMin of 0 keeps the 1.0 from above, while 1.4 replaces it.
    if (song->BallAlignmentDuration > 0.0f) live.BallAlignmentDuration = song->BallAlignmentDuration;
    if (song->BallFlyTimeDecreaseRate > 0.0f) live.BallFlyTimeDecreaseRate = song->BallFlyTimeDecreaseRate;
    if (song->BallFlyTimeMin > 0.0f) live.BallFlyTimeMin = song->BallFlyTimeMin;
    if (song->BallFlyTimeMax > 0.0f) live.BallFlyTimeMax = song->BallFlyTimeMax;
    if (song->BasketScale > 0.0f) live.BasketScale = song->BasketScale;
    // The obstacle values have no such test: a zero in the song is taken as it is and replaces the
    // default.
    Config::Remote.Obstacle.Max = song->ObstacleMax;
    Config::Remote.Obstacle.ThrowDuration = song->ObstacleThrowDuration;
    // Comes last so that the challenge overrides the song; the bomb challenge, for one, replaces
    // the Obstacle.Max just copied.
    if (mChallenges->IsActive()) mChallenges->Apply();
}

// [SECTION] States

void GameMgr::SetState(STATE state)
{
    // Stored before the entry step, because some steps call SetState themselves: EnterLose may go
    // on to INGAME_RESULT, and EnterLoadData to INGAME_LOAD_FAIL. Stored afterwards, the outer
    // state would overwrite the inner one. Entering the current state again is allowed and runs
    // its step again, which HideTutorial relies on.
    mState = state;
    switch (state) {
    case STATE::NULL_: break;
    case STATE::INGAME_INIT_OBJECT: EnterInitObject(); break;
    case STATE::INGAME_LOAD_DATA: EnterLoadData(); break;
    case STATE::INGAME_LOAD_FAIL: mViews->LoadingShowLoadingError(); break;
    case STATE::INGAME_TOUCH_TO_PLAY: EnterTouchToPlay(); break;
    case STATE::INGAME_PLAYING: EnterPlaying(); break;
    case STATE::INGAME_WIN: break;
    case STATE::INGAME_RESULT: EnterResult(); break;
    case STATE::INGAME_REWARD: EnterReward(); break;
    case STATE::INGAME_LOSE: EnterLose(); break;
    }
}

void GameMgr::EnterInitObject()
{
    // A new number makes a fade begun in an earlier run stale; OnSongFadedOut drops it.
    ++mRunId;
    mIsSongEndHandled = false;
    mIsRunBooked = false;
    // The cameras are switched on once, when the first run of this session is prepared.
    if (mIsFirstInitObject) {
        if (MainCamera) MainCamera->SetEnabled(true);
        if (BGCamera) BGCamera->SetEnabled(true);
    }
    LookAtTarget();
    MainAudio = GetComponent<AudioSource>();
    if (MainAudio) MainAudio->Stop();
    // A revival starts at a later note and keeps the direction it had; a start from note 0 resets
    // it.
    if (mNoteStartIndex == 0) ObjectMgr->SetDirection(true);
    // Outside a test build the level is the number of completed songs, or 0 without a song
    // manager.
    ObjectMgr->UpdateFeatures(Config::IS_TEST_BUILD ? TEST_BUILD_LEVEL : (SongMgr ? SongMgr->GetCompleteSongCount() : 0));
    ObjectMgr->Reset();
    MainCharacter->Init();
    // Lives are refilled here for every way into a run, revivals included.
    mLife = Config::Remote.Life.Max;
    mViews->IngameInitLife(GetSelectedBallSprite());
    mViews->IngameSetLife(mLife);
    mIsFirstInitObject = false;
    mIsRewardOpen = false;
}

// During the tutorial a popup takes the place of the hint, and Update ignores touches until
// HideTutorial clears the profile's flag and enters this state again.
void GameMgr::EnterTouchToPlay()
{
    if (IsTutorial()) {
        mViews->ShowPopup("Tutorial");
        mViews->IngameHideTutorial();
    } else {
        mViews->IngameShowTutorial();
    }
    mTracking->TrackingSongActionPhase(GetCurrentSong());
}

void GameMgr::EnterPlaying()
{
    MainCharacter->Run();
    mViews->IngameHideTutorial();
    // The start index is 0 for a fresh run and the saved note after Continue.
    ObjectMgr->Init(mNoteStartIndex);
}

// Pays out the diamonds and stores the song's progress, at most once per run. A win that unlocks a
// ball enters INGAME_REWARD and may then go on to INGAME_RESULT; both book the run, and without
// the flag 12 diamonds would be paid as 24.
void GameMgr::BookRun()
{
    if (mIsRunBooked) return;
    mIsRunBooked = true;
    if (!ProfileMgr) return;
    ProfileMgr->AddDiamond(mDiamondReward);
    ProfileMgr->SetSongProgressInfo(mSongIndex, mViews->IngameGetStars(), Process());
}

void GameMgr::EnterResult()
{
    // Progress is stored before the menu is told to refresh this song's entry below.
    BookRun();
    const SongInfoPtr song = GetCurrentSong();
    mViews->YouWinSetInfo(song ? std::string_view(song->Name) : std::string_view(), mScore, mViews->IngameGetStars(),
                          mDiamondReward, SongMgr ? SongMgr->GetSuggestSongs(mSongIndex) : nullptr);
    mViews->MainMenuRefreshSongProgressInfo(mSongIndex);
    mTracking->TrackingSongResult(song, Process(), mScore);
    mViews->SendGameEvent(GameEvents::YOU_WIN);
}

void GameMgr::EnterReward()
{
    BookRun();
    mViews->SendGameEvent(GameEvents::CHECK_REWARD);
}

// Stops the run, then chooses what follows: with a reward video available and no giving up,
// YOU_LOSE is sent and the state stays; otherwise the run goes straight to its result.
void GameMgr::EnterLose()
{
    ObjectMgr->Dead();
    if (MainAudio) MainAudio->Stop();
    MainCharacter->Dead();
    IncreaseDeadCountAds();
    const SongInfoPtr song = GetCurrentSong();
    mViews->YouLoseSetInfo(song, mPercentCompleted, mScore);
    mTracking->TrackingSongFail(song, Process(), mScore);
    if (RewardVideoAvailable() && !mIsGiveUp) {
        mViews->SendGameEvent(GameEvents::YOU_LOSE);
    } else {
        // GiveUp's flag makes the condition above false, so a run given up ends in this branch,
        // and clearing the flag here keeps it from touching the next loss.
        mIsGiveUp = false;
        SetState(STATE::INGAME_RESULT);
        ShowInterstitial();
    }
}

// The completed share in whole percent, cut and not rounded: 0.456 gives 45, and 100 needs the
// full 1.0.
int GameMgr::Process() const
{
    return static_cast<int>(mPercentCompleted * 100.0f);
}

// [SECTION] Loading
// Every answer carries the load it belongs to: an answer that arrives after Home or after a newer run start is
// dropped, so a slow load can never push a run that is no longer there into touch-to-play.

void GameMgr::EnterLoadData()
{
    // Raised before any check, so even a load that fails at once makes the answers of older loads
    // stale.
    const uint64_t loadId = ++mLoadId;
    const SongInfoPtr song = GetCurrentSong();
    if (!song) {
        Log::Warning("GameMgr: no song at index ", mSongIndex);
        SetState(STATE::INGAME_LOAD_FAIL);
        return;
    }
    // The player's own songs get their notes from BeatDetector, so their difficulty picks no
    // content and is not checked.
    const bool contentSong = !(SongMgr && SongMgr->IsMySong(song->ID));
    if (contentSong && (song->Difficulty < 0 || song->Difficulty >= static_cast<int>(Difficulty::NUM_TYPE))) {
        // Known before any download: no content file has notes outside the five bands.
        Log::Warning("GameMgr: song ", song->ID, " has the difficulty ", song->Difficulty, ", outside 0 to ",
                     static_cast<int>(Difficulty::NUM_TYPE) - 1);
        SetState(STATE::INGAME_LOAD_FAIL);
        return;
    }
    // EnterInitObject looks the source up and may have found none; OnAudioLoaded uses it without
    // asking again.
    if (!MainAudio) {
        Log::Error("GameMgr: no audio source on ", GetGameObject().GetName());
        SetState(STATE::INGAME_LOAD_FAIL);
        return;
    }
    // Checked before the loader is given the path; the warning prints it through Redacted.
    if (!IsSongPathAllowed(*song)) {
        Log::Warning("GameMgr: song ", song->ID, " \"", song->Name, "\" is not loaded: a catalogue song's path names a packaged ",
                     "song or a web address, not ", WebAddress::Redacted(song->Path));
        SetState(STATE::INGAME_LOAD_FAIL);
        return;
    }
    // The loader's answers may come after the session is gone. Each callback therefore tests this
    // weak pointer before it touches anything through `this`, the load number included.
    std::weak_ptr<bool> alive = mAlive;
    StreamingAssetLoader::Instance()->LoadAudioClip(
        song->Path + ".mp3", AUDIO_FOLDER,
        [this, alive, loadId](float progress) {
            if (!alive.expired() && loadId == mLoadId) mViews->LoadingSetProgressInfo("Loading audio", progress);
        },
        [this, alive, loadId](AudioClipPtr clip) {
            if (!alive.expired()) OnAudioLoaded(std::move(clip), loadId);
        });
}

// A catalogue song's files are packaged, cached or on the web; a file of the device plays only for a song the
// player imported, so a catalogue text cannot make the game read what it likes from the device.
bool GameMgr::IsSongPathAllowed(const SongInfo& song) const
{
    if (StreamingAssetLoader::IsCataloguePath(song.Path)) return true;
    // A device address needs both a song manager and a song it knows as imported; without the
    // manager it is refused.
    return StreamingAssetLoader::IsDeviceAddress(song.Path) && SongMgr && SongMgr->IsImportedSong(song.ID);
}

void GameMgr::OnAudioLoaded(AudioClipPtr clip, uint64_t loadId)
{
    // Both tests are needed. Home leaves mLoadId alone, so just the state shows that the load was
    // abandoned; a newer load is in INGAME_LOAD_DATA again, so just the number tells the two
    // apart.
    if (loadId != mLoadId || mState != STATE::INGAME_LOAD_DATA) return;
    if (!clip) {
        SetState(STATE::INGAME_LOAD_FAIL);
        return;
    }
    Log::Info("Load audio success");
    MainAudio->SetClip(std::move(clip));      // the old clip's data goes with its last owner
    MainAudio->SetLoop(false);
    // A fade still running from the last song would go on lowering the volume of the new clip.
    Tweens::Kill(MainAudio);

    const SongInfoPtr song = GetCurrentSong();
    std::weak_ptr<bool> alive = mAlive;
    // Serves both sources of notes. The pointer it passes leads into its own parameter and is good
    // for that call alone; null means the load failed, while an empty list means it worked but
    // found nothing.
    auto done = [this, alive, loadId](std::optional<std::vector<NoteData>> notes) {
        if (!alive.expired()) OnNotesLoaded(notes ? &*notes : nullptr, loadId);
    };
    if (SongMgr && SongMgr->IsMySong(song->ID)) {
        // The length is known once the clip is loaded, so a song that is too short is refused
        // before the beat detection is started.
        if (MainAudio->GetClip()->GetLength() < MIN_IMPORTED_SONG_SECONDS) {
            Log::Warning("GameMgr: \"", song->Name, "\" is ", MainAudio->GetClip()->GetLength(), " s long; a song needs at least ",
                         MIN_IMPORTED_SONG_SECONDS, " s to make a run");
            SetState(STATE::INGAME_LOAD_FAIL);
            return;
        }
        BeatDetector::Instance()->GenerateNotes(
            MainAudio->GetClip(), *song,
            [this, alive, loadId](float progress) {
                if (!alive.expired() && loadId == mLoadId) mViews->LoadingSetProgressInfo("Beat detecting", progress);
            },
            done);
    } else {
        // Asks for the run's difficulty, which is the override when one is set.
        StreamingAssetLoader::Instance()->LoadNolvariContentFile(
            song->Path + ".bin", AUDIO_FOLDER, GetRunDifficulty(*song),
            [this, alive, loadId](float) {
                // The level phase always reads 100 %, whatever the download reports.
                if (!alive.expired() && loadId == mLoadId) mViews->LoadingSetProgressInfo("Loading level", 1.0f);
            },
            done);
    }
}

void GameMgr::OnNotesLoaded(const std::vector<NoteData>* notes, uint64_t loadId)
{
    // The audio's answer was checked, but Home or a new run may have come while the notes were
    // loading, so the same test is made again.
    if (loadId != mLoadId || mState != STATE::INGAME_LOAD_DATA) return;
    const SongInfoPtr song = GetCurrentSong();
    if (!notes) {
        SetState(STATE::INGAME_LOAD_FAIL);
        return;
    }
    if (notes->empty()) {
        // Nothing would ever reach the runner, so the song could never end: treat it as content that failed.
        if (SongMgr && SongMgr->IsMySong(song->ID))
            Log::Warning("GameMgr: no beats were found in \"", song->Name, "\"; it cannot make a run");
        else
            Log::Warning("GameMgr: song ", song->ID, " has no notes at difficulty ", static_cast<int>(GetRunDifficulty(*song)));
        SetState(STATE::INGAME_LOAD_FAIL);
        return;
    }
    Log::Info("Load bin success");
    const bool isMySong = SongMgr && SongMgr->IsMySong(song->ID);
    // The song's MaxDuration is passed for catalogue songs; the player's own get 0 instead.
    ObjectMgr->SetNoteData(*notes, isMySong ? 0.0f : song->MaxDuration);
    SetState(STATE::INGAME_TOUCH_TO_PLAY);
    mViews->SendGameEvent(GameEvents::START_GAME);
}

// [SECTION] Scoring and lives

void GameMgr::OnBeat(Obstacle& obstacle)
{
    // The combo grows before it is added. With score 10 and combo 2, a diamond makes the combo 3
    // and the score 13, and a plain beat after it gives 16. Plain beats score nothing until the
    // first diamond.
    if (obstacle.GetObstacleType() == ObstacleType::COLLECTIBLE_DIAMOND) ++mCombo;
    mScore += mCombo;
    mViews->IngameSetScore(mScore);
    mViews->IngameSetCombo(mCombo);
    mPercentCompleted = ObjectMgr->GetPercentCompleted();
    mViews->IngameSetProgress(mPercentCompleted);
}

void GameMgr::OnPass(Obstacle& obstacle)
{
    // Letting a diamond go by breaks the combo; other obstacles may pass without harm to it.
    if (obstacle.GetObstacleType() == ObstacleType::COLLECTIBLE_DIAMOND) mCombo = 0;
}

void GameMgr::OnScore(Obstacle& obstacle)
{
    ++mDiamondReward;
    glm::vec3 position{0.0f};
    // Without a camera the position stays at zero, the middle of the canvas.
    if (MainCamera) {
        const glm::vec3 screen = MainCamera->WorldToScreenPoint(obstacle.GetTransform().Position());
        const IGameViews::Canvas canvas = mViews->GetCanvas();
        const float scale = canvas.ScaleFactor != 0.0f ? canvas.ScaleFactor : 1.0f;
        // Pixels are divided by the scale, then moved so that the canvas centre is the origin. On
        // a 540 x 960 canvas at scale 2, pixel (810, 960) becomes (405, 480) and then (135, 0). A
        // scale of 0 counts as 1, to avoid dividing by it.
        position = {screen.x / scale - canvas.Size.x * 0.5f, screen.y / scale - canvas.Size.y * 0.5f, 0.0f};
    }
    mViews->IngameAddDiamond(position, mDiamondReward);
}

void GameMgr::OnCollisionWithObstacle()
{
    // Once the last note has reached the runner the song is won; the fade-out is no time to lose it.
    if (mIsSongEndHandled) return;
    LoseLife(ObjectMgr->GetCurrentNoteData());
}

void GameMgr::LoseLife(const NoteData& note)
{
    // Hits that arrive after the last life is gone must not take the count below zero or enter
    // INGAME_LOSE again.
    if (mLife <= 0) return;
    --mLife;
    mViews->IngameSetLife(mLife);
    ++mLifeDecrease;
    if (mLife > 0) {
        // While lives remain, a hit costs one and raises the shield.
        MainCharacter->EnableShield();
    } else {
        mTrackingNoteData = note;
        SetState(STATE::INGAME_LOSE);
    }
}

// [SECTION] End of the song, win, loss

void GameMgr::GameComplete(const NoteData& note)
{
    // The last note may carry an obstacle and a diamond, and each raises the end of the song: one is enough.
    if (mIsSongEndHandled || mState != STATE::INGAME_PLAYING) return;
    // Set before the fade begins, because OnCollisionWithObstacle reads it to ignore hits from now
    // on.
    mIsSongEndHandled = true;
    // Continue keeps mIsGameCompleted while EnterInitObject clears the handled flag, so this test
    // stops a revived endless run from reporting its end twice.
    if (!mIsGameCompleted) mTracking->TrackingSongEnd(GetCurrentSong());
    mTrackingNoteData = note;
    mPercentCompleted = 1.0f;
    mViews->IngameSetProgress(1.0f);
    FadeOutSong();
}

void GameMgr::FadeOutSong()
{
    // Copied into the callback, since mRunId may have moved on by the time the fade ends.
    const uint64_t runId = mRunId;
    if (!MainAudio) {
        // With nothing to fade, the song's end is handled at once.
        OnSongFadedOut(runId);
        return;
    }
    Tweens::Volume(*MainAudio, 0.0f, END_FADE_TIME).OnComplete([this, runId] { OnSongFadedOut(runId); });
}

void GameMgr::OnSongFadedOut(uint64_t runId)
{
    if (runId != mRunId) return;
    if (MainAudio) {
        MainAudio->Stop();
        // The next song plays on this same source, which the fade left silent.
        MainAudio->SetVolume(1.0f);
    }
    // In endless mode the run stays in INGAME_PLAYING with no win yet; the flag later makes
    // NoThanks treat it as one.
    if (Config::Remote.Difficult.EndlessMode) {
        mIsGameCompleted = true;
        return;
    }
    mIsGameCompleted = false;
    ObjectMgr->Dead();
    // Given up during the fade: the run already went to its result.
    if (mState == STATE::INGAME_PLAYING) Win();
}

// Ends a won run. The state is entered first, which books the run and, for a result, reports it
// while a challenge is still active; completing the song and the challenge come afterwards.
void GameMgr::Win()
{
    if (IsBallAvailableForUnlock()) {
        mViews->RewardIncreaseEnergy();
        SetState(STATE::INGAME_REWARD);
        // An unlocked ball can spare the player the interstitial, by configuration; the plain
        // result below has no such exception.
        if (!Config::Remote.Ads.FreeFSWhenUnlockBall) ShowInterstitial();
    } else {
        SetState(STATE::INGAME_RESULT);
        ShowInterstitial();
    }
    if (ProfileMgr) ProfileMgr->CompleteSong(mSongIndex);
    mChallenges->Success();
    // Right after a completion is recorded, the one moment the count of completed songs can reach the next mark.
    ShowRateForUs();
}

void GameMgr::Lose()
{
    SetState(STATE::INGAME_LOSE);
}

// The flag must be up before SetState, because EnterLose reads it within that call. The challenge
// is stopped, not completed, so the same kind stays on offer and no completion time is stored.
void GameMgr::GiveUp()
{
    mIsGiveUp = true;
    mChallenges->StopChallenge();
    SetState(STATE::INGAME_LOSE);
}

void GameMgr::NoThanks()
{
    // The state names the screen the button was pressed on, so it is read before the branches
    // below change it.
    mTracking->TrackingButtonClick(mState == STATE::INGAME_REWARD ? "No Thanks at Reward" : "No Thanks at Revival");
    // A completed endless run was never counted as won, so declining here settles it through Win.
    if (mIsGameCompleted) {
        Win();
        mViews->SendGameEvent(GameEvents::NO_THANK_REWARD);
    } else {
        SetState(STATE::INGAME_RESULT);
        ShowInterstitial();
        mViews->SendGameEvent(GameEvents::NO_THANK_RESULT);
    }
}

// [SECTION] Leaving, pause, tutorial

void GameMgr::Home(std::string_view screen)
{
    // Home does not change mRunId, so a fade left running would pass OnSongFadedOut's check and
    // call ObjectMgr->Dead while the player is in the menu.
    if (MainAudio) Tweens::Kill(MainAudio);
    mTracking->TrackingButtonClick(std::string("Home at ").append(screen));
    SetState(STATE::NULL_);
}

void GameMgr::NextSong()
{
    mTracking->TrackingButtonClick("Next Song");
    PlayNextSong("Result Next");
}

// Selects the next song and announces it; the run itself is not started here. When there is no
// next song the index stays, and the current one is announced again.
void GameMgr::PlayNextSong(std::string_view location)
{
    if (SongMgr) {
        if (const SongInfoPtr next = SongMgr->GetNextSong(mSongIndex)) mSongIndex = SongMgr->GetSongIndexById(next->ID);
    }
    SetSongLocation(location);
    mViews->SendGameEvent(GameEvents::SELECT_SONG);
}

void GameMgr::Pause()
{
    // In touch-to-play the song has not begun, so there is nothing to pause; Resume makes the same
    // test, or it would unpause a source that Pause left alone.
    if (mState != STATE::INGAME_TOUCH_TO_PLAY && MainAudio) MainAudio->Pause();
    // Update checks this flag so that a touch on the pause screen does not start the run.
    mIsGamePause = true;
    Time::SetTimeScale(0.0f);
}

void GameMgr::Resume()
{
    if (mState != STATE::INGAME_TOUCH_TO_PLAY && MainAudio) MainAudio->UnPause();
    mIsGamePause = false;
    Time::SetTimeScale(1.0f);
}

bool GameMgr::IsTutorial() const
{
    return ProfileMgr && ProfileMgr->IsTutorial();
}

void GameMgr::HideTutorial()
{
    if (ProfileMgr) ProfileMgr->SetIsTutorial(false);
    // Enters the state again although it is already current: with the flag cleared,
    // EnterTouchToPlay now shows the hint and touches count.
    SetState(STATE::INGAME_TOUCH_TO_PLAY);
}

void GameMgr::LookAtTarget()
{
    if (MainCamera && TargetCamera) MainCamera->GetTransform().LookAt(TargetCamera->Position());
}

// Looks from the front screen backwards: the shop, then the menu's popups, then the exit popup,
// which the key toggles. On other screens the key does nothing here.
void GameMgr::UpdateBackKey()
{
    if (!Input::BackKeyDown()) return;
    if (mViews->IsShopActive()) {
        mTracking->TrackingButtonBack("Shop");
        mViews->SendGameEvent(GameEvents::SHOP_BACK);
    } else if (mViews->IsMainMenuActive()) {
        if (mViews->IsAnyPopupVisible()) {
            mViews->HideLastPopupOnBack();
        } else {
            // Kept from before the toggle, so the report names the screen on which the key was
            // pressed.
            const bool wasShowing = mIsShowExitPopup;
            mIsShowExitPopup = !mIsShowExitPopup;
            mTracking->TrackingButtonBack(wasShowing ? "Exit Popup" : "Main Menu");
        }
    }
}

// [SECTION] Current song and menus

void GameMgr::SetSongIndex(int index)
{
    // As in Init, the old highlight goes before the profile's last song is replaced.
    mViews->MainMenuSetSongHightLight(GetLastSongIndex(), false);
    mSongIndex = index;
    if (const SongInfoPtr song = GetCurrentSong(); song && ProfileMgr) ProfileMgr->SetLastSongId(song->ID);
}

// Moves the index alone; the profile learns of the song when Init starts it.
void GameMgr::SetSongIndexByInfo(const SongInfo& songInfo)
{
    if (SongMgr) mSongIndex = SongMgr->GetSongIndexById(songInfo.ID);
}

// Null without a song manager, so callers test the result before reading it.
SongInfoPtr GameMgr::GetCurrentSong() const
{
    return SongMgr ? SongMgr->GetSong(mSongIndex) : nullptr;
}

int GameMgr::GetLastSongIndex() const
{
    // Index 0 stands in while either manager is absent.
    return SongMgr && ProfileMgr ? SongMgr->GetSongIndexById(ProfileMgr->LastSongId()) : 0;
}

std::string GameMgr::GetNotificationSong() const
{
    // Passes -1 where EnterResult passes the index of the song just played, so the suggestion is
    // not tied to a song.
    const SongInfoPtr song = SongMgr ? SongMgr->GetSuggestSongs(-1) : nullptr;
    return song ? song->Name : std::string();
}

Difficulty GameMgr::GetRunDifficulty(const SongInfo& song) const
{
    // The cast relies on EnterLoadData, which has already refused a catalogue song whose
    // difficulty is out of range.
    return mDifficultyOverride.value_or(static_cast<Difficulty>(song.Difficulty));
}

void GameMgr::CreateSongList(const SongInfoListPtr& songs) { mViews->MainMenuCreateSongList(songs); }
void GameMgr::CreateShopItem() { mViews->ShopCreateItems(ShopMgr ? ShopMgr->GetBalls() : nullptr); }
void GameMgr::DeleteSong() { mViews->MainMenuDeleteSong(); }
void GameMgr::ShowChallenge() { mViews->ShowPopup("Challenge"); }
void GameMgr::OpenGameSetting() { mViews->OpenGameSetting(); }

void GameMgr::ImportSong()
{
    mTracking->TrackingButtonClick("song import");
    if (ProfileMgr && ProfileMgr->ImportSongFree()) mViews->SendGameEvent(GameEvents::SHOW_IMPORT_SONG);
    else ShowRewardVideoForImportSong();
}

void GameMgr::TrackingSongImport(const SongInfoPtr& songInfo)
{
    if (!songInfo) return;
    // Without a profile the import counts as the first. With one, the total includes this import:
    // a stored 4 is reported as 5.
    int total = 1;
    if (ProfileMgr) {
        ProfileMgr->SetImportSongCount(ProfileMgr->ImportSongCount() + 1);
        ProfileMgr->SetLuckyEventImportSongCount(ProfileMgr->LuckyEventImportSongCount() + 1);
        total = ProfileMgr->ImportSongCount();
    }
    mTracking->TrackingSongImport(songInfo, total);
}

void GameMgr::UnlockSongByDiamond(const SongInfo& songInfo, std::string_view location)
{
    UnlockSongAndPlay(songInfo, location);
}

bool GameMgr::BuySongWithDiamond(const SongInfo& songInfo, std::string_view location)
{
    if (!ProfileMgr) return false;
    // Killed half way, the game must not have taken the diamonds and left the song locked.
    ::ProfileMgr::SaveScope oneSave(ProfileMgr);
    // Too few diamonds end the purchase before anything is unlocked. On success the scope above
    // stays open until the return, so payment and unlocking fall within it.
    if (!ProfileMgr->UseDiamond(songInfo.Diamond)) return false;
    UnlockSongByDiamond(songInfo, location);
    return true;
}

void GameMgr::Share()
{
    mTracking->TrackingButtonClick("Share at Result");
    mViews->ShareResult();
}

BallSprite GameMgr::GetSelectedBallSprite() const
{
    if (!ShopMgr) return {};
    // The ball chosen in the profile, or the default one when there is no profile; without a shop
    // the sprite is empty.
    return ShopMgr->GetBallSprite(ProfileMgr ? std::string_view(ProfileMgr->BallID()) : ShopMgr::DEFAULT_BALL_ID);
}

void GameMgr::ShowPlayWithNewBall()
{
    mViews->ShowNewBallPopup(GetSelectedBallSprite());
}

// [SECTION] Seams

void GameMgr::SetViews(IGameViews* views) { mViews = views ? views : &sNoViews; }
// The pointer is kept as given and not owned: the object must outlive the session or be taken out
// with a null, which brings the do-nothing one back.
void GameMgr::SetChallenges(IChallenges* challenges) { mChallenges = challenges ? challenges : &sNoChallenges; }
void GameMgr::SetTracking(ISessionTracking* tracking) { mTracking = tracking ? tracking : &sNoTracking; }
