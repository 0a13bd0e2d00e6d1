/*
 * Turns each report into an event name and a parameter list, and passes running counters on to the
 * properties tracker when there is one. Song events start from SongParams, and those with run
 * figures extend it through RunParams. The figures come from Game(), which may be null; zeros,
 * empty texts or "None" then fill their places. TrackingSongStart stamps the time that
 * TrackingSongActionPhase measures from, so it has to come first. The funnel keeps its own counts
 * and sets itself up on its first report.
 */
#include "game/services/TrackingMgr.h"

#include <exception>
#include "engine/SettingsStore.h"
#include "game/data/ProfileMgr.h"
#include "game/data/SongMgr.h"
#include "game/services/AnalyticService.h"
#include "game/services/UserPropertiesTracker.h"
#include "game/session/GameMgr.h"

namespace {

// Track1st puts these into its count map at 0. A step missing from the list is still counted,
// because the map creates it on first use.
constexpr const char* FUNNEL_STEPS[] = {
    TrackingMgr::LOGO, TrackingMgr::HEADPHONE, TrackingMgr::START_GAME, TrackingMgr::LOADING_COMPLETE,
    TrackingMgr::LOADING_FAIL, TrackingMgr::LOADING_RELOAD, TrackingMgr::HOME_LOADING, TrackingMgr::DEAD,
    TrackingMgr::RETRY, TrackingMgr::CONTINUE, TrackingMgr::HOME_RESULT, TrackingMgr::FINISH,
    TrackingMgr::HOME_FINISH, TrackingMgr::SUGGEST_SONG, TrackingMgr::SUGGEST_SONG_ADS, TrackingMgr::NEW_SONG,
    TrackingMgr::NEW_SONG_ADS, TrackingMgr::SHOP, TrackingMgr::SHOP_UNLOCK_BALL,
};
// Sent as the "name" of an imported song, in place of its own name.
constexpr const char* LOCAL_SONG = "local_song";

// Asks HasInstance first, so that without a tracker callers get null and skip the counter.
UserPropertiesTracker* Tracker() { return UserPropertiesTracker::HasInstance() ? UserPropertiesTracker::Instance() : nullptr; }

void Add(AnalyticParams& params, const char* key, AnalyticValue value) { params.emplace_back(key, std::move(value)); }

} // namespace

TrackingMgr& TrackingMgr::Shared()
{
    static TrackingMgr tracking;
    return tracking;
}

// A controller given through SetGame wins over the running instance. Callers have to handle null,
// which means that neither exists.
GameMgr* TrackingMgr::Game() const
{
    if (mGame) return mGame;
    return GameMgr::HasInstance() ? GameMgr::Instance() : nullptr;
}

void TrackingMgr::Send(std::string_view name, const AnalyticParams& params)
{
    AnalyticService::Instance()->LogEvent(name, &params, ANALYTIC_MODULE::ALL_EXCLUDE_ATTRIBUTION);
}

// [SECTION] Parameters

std::string TrackingMgr::TrackingGetSongUnlock(std::string_view id) const
{
    // The lock and price are read from the catalogue's entry for the id, not from the song being
    // reported. A locked entry with Diamond 50 gives "Diamond", one with 0 gives "Ad". Without a
    // controller or a catalogue the answer is "MySong" too.
    const GameMgr* game = Game();
    const SongInfoPtr entry = game && game->SongMgr ? game->SongMgr->GetSongDefaultById(id) : nullptr;
    if (!entry) return "MySong";
    if (!entry->Locked) return "Default";
    return entry->Diamond > 0 ? "Diamond" : "Ad";
}

AnalyticParams TrackingMgr::SongParams(const SongInfoPtr& song) const
{
    AnalyticParams params;
    // A null song yields an empty list, so the event still goes out, only without name, level and
    // unlock.
    if (!song) return params;
    const GameMgr* game = Game();
    const SongMgr* songs = game ? game->SongMgr : nullptr;
    const bool imported = songs && songs->IsImportedSong(song->ID);
    Add(params, "name", imported ? std::string(LOCAL_SONG) : song->Name);
    Add(params, "level", songs ? songs->GetSongIndexById(song->ID) : 0);
    Add(params, "unlock", TrackingGetSongUnlock(song->ID));
    return params;
}

AnalyticParams TrackingMgr::RunParams(const SongInfoPtr& song, int process, int score, bool withNote) const
{
    AnalyticParams params = SongParams(song);
    const GameMgr* game = Game();
    Add(params, "process", process);
    Add(params, "score", score);
    Add(params, "diamond", game ? game->GetDiamondReward() : 0);
    Add(params, "life_increase", game ? game->GetLifeIncrease() : 0);
    Add(params, "life_decrease", game ? game->GetLifeDecrease() : 0);
    // The cast cuts the fraction: 12.9 seconds are sent as 12.
    Add(params, "playTime", game ? static_cast<int32_t>(game->GetPlayTime()) : 0);
    // The note and challenge fields go with results and fails; a revival passes false and leaves
    // them out.
    if (withNote) {
        const NoteData note = game ? game->GetTrackingNoteData() : NoteData{};
        Add(params, "note_id", static_cast<int32_t>(note.noteOrder));
        Add(params, "note_playtime", static_cast<int32_t>(note.timeAppear));
        Add(params, "type", std::string(game && game->GetChallenges().IsActive() ? game->GetChallenges().TypeName() : "None"));
    }
    return params;
}

// Hands the session time to the tracker and then restarts the measure, so the next report does not
// include the same seconds again. The restart happens even when there is no tracker to receive the
// figure.
void TrackingMgr::SessionDurationStep()
{
    GameMgr* game = Game();
    if (!game) return;
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddSessionDuration(static_cast<int>(game->GetSessionDuration()));
    game->ResetSessionDuration();
}

// [SECTION] Song events

void TrackingMgr::TrackingSongStart(const SongInfoPtr& song)
{
    AnalyticParams params = SongParams(song);
    const GameMgr* game = Game();
    Add(params, "screen", game ? game->GetSongLocation() : std::string());
    Add(params, "type", std::string(game && game->GetChallenges().IsActive() ? game->GetChallenges().TypeName() : "None"));
    Send("song_start", params);
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddSongStart();
    SessionDurationStep();
    // Stamped last, so the work of reporting the start is not counted as loading. The steady clock
    // is used because a change of the device's time cannot move it.
    mLoadingStart = std::chrono::steady_clock::now();
}

void TrackingMgr::TrackingSongActionPhase(const SongInfoPtr& song)
{
    AnalyticParams params = SongParams(song);
    const auto loading = std::chrono::steady_clock::now() - mLoadingStart;
    // Whole seconds, cut and not rounded: a load of 2.9 seconds is sent as 2.
    Add(params, "loading_time", static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(loading).count()));
    Send("song_ap", params);
}

void TrackingMgr::TrackingSongEnd(const SongInfoPtr& song)
{
    AnalyticParams params = SongParams(song);
    const GameMgr* game = Game();
    Add(params, "type", std::string(game && game->GetChallenges().IsActive() ? game->GetChallenges().TypeName() : "None"));
    Send("song_end", params);
    // Besides counting the end, this adds the play time gathered through AddPlayTimePass to the
    // stored total.
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddSongEnd();
    SessionDurationStep();
}

void TrackingMgr::TrackingSongResult(const SongInfoPtr& song, int process, int score)
{
    Send("song_result", RunParams(song, process, score, true));
}

void TrackingMgr::TrackingSongFail(const SongInfoPtr& song, int process, int score)
{
    Send("song_fail", RunParams(song, process, score, true));
    // A fail closes the stretch of session time, as a song's start and end do; a result or a
    // revival leaves it running.
    SessionDurationStep();
}

void TrackingMgr::TrackingSongRevival(const SongInfoPtr& song, int process, int score)
{
    Send("song_revival", RunParams(song, process, score, false));
}

void TrackingMgr::TrackingSongSuggestShow(const SongInfoPtr& song, std::string_view screen)
{
    AnalyticParams params = SongParams(song);
    Add(params, "screen", std::string(screen));
    Send("song_suggest_show", params);
}

void TrackingMgr::TrackingSongSuggestClick(const SongInfoPtr& song, std::string_view screen)
{
    AnalyticParams params = SongParams(song);
    Add(params, "screen", std::string(screen));
    Send("song_suggest_click", params);
}

void TrackingMgr::TrackingContinueImpression(const SongInfoPtr& song, std::string_view screen)
{
    AnalyticParams params = SongParams(song);
    Add(params, "screen", std::string(screen));
    Send("continue_impression", params);
}

void TrackingMgr::TrackingSongImpression(const SongInfo& song)
{
    Send("song_impression", AnalyticParams{{"name", song.Name}});
}

void TrackingMgr::TrackingSongImport(const SongInfoPtr& song)
{
    GameMgr* game = Game();
    ProfileMgr* profile = game ? game->ProfileMgr : nullptr;
    // The counts are raised before the event is built, so "total" includes this import: with 3
    // before it, 4 is sent.
    if (profile) {
        profile->SetImportSongCount(profile->ImportSongCount() + 1);
        profile->SetLuckyEventImportSongCount(profile->LuckyEventImportSongCount() + 1);
    }
    // The session number comes from the store that Track1st counts in, the tracker's if there is
    // one.
    Send("song_import", AnalyticParams{{"name", song ? song->Name : std::string()},
                                       {"session", (Tracker() ? Tracker()->Store() : SettingsStore::Default()).GetInt("session", 0)},
                                       {"total", profile ? profile->ImportSongCount() : 0}});
}

// [SECTION] Clicks, screens, time

void TrackingMgr::TrackingButtonClick(std::string_view name) { Send("button_click", AnalyticParams{{"name", std::string(name)}}); }

void TrackingMgr::TrackingButtonBack(std::string_view screen) { Send("back_button", AnalyticParams{{"screen", std::string(screen)}}); }

void TrackingMgr::TrackingChallengeAccept(std::string_view type) { Send("challenge_accept", AnalyticParams{{"type", std::string(type)}}); }

void TrackingMgr::TrackingEventClick()
{
    GameMgr* game = Game();
    ProfileMgr* profile = game ? game->ProfileMgr : nullptr;
    // Here the event goes first and carries the clicks before this one: with 2 stored it sends 2,
    // and the profile is then set to 3. Without a profile it sends 0.
    const int32_t count = profile ? profile->LuckyEventClick() : 0;
    Send("lucky_event_click", AnalyticParams{{"count", count}});
    if (profile) profile->SetLuckyEventClick(count + 1);
}

void TrackingMgr::TrackingEventBoxOpen(int index, int count, bool isWin)
{
    Send("lucky_event_open_box", AnalyticParams{{"index", index}, {"count", count}, {"win", isWin ? 1 : 0}});
}

void TrackingMgr::AddPlayTimePass(float seconds)
{
    // Without a tracker the seconds are dropped, not kept for later.
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddPlayTimePass(seconds);
}

void TrackingMgr::AddScreen(std::string_view screen)
{
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddScreen(screen);
}

void TrackingMgr::AddSongBuy()
{
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddSongBuy();
}

// [SECTION] First-session funnel

void TrackingMgr::Track1st(std::string_view eventName)
{
    if (!mIsInit) {
        // The first report of the run decides, once, whether this is the first session after installation.
        UserPropertiesTracker* tracker = Tracker();
        SettingsStore& store = tracker ? tracker->Store() : SettingsStore::Default();
        // Both branches raise "session" in the store chosen above, so the read that follows sees
        // the new value. An absent key becomes 1, which marks the first session; the next run
        // makes it 2. The tracker's way also sends the number as a user property.
        if (tracker) tracker->AddSessionCount();
        else store.SetInt("session", store.GetInt("session", 0) + 1);
        mIs1stSession = store.GetInt("session", 0) == 1;
        for (const char* step : FUNNEL_STEPS) mEventCount[step] = 0;
        mIsInit = true;
    }
    // Later sessions leave before the count, so GetStepCount stays at 0 in them.
    if (!mIs1stSession) return;
    // Counting goes on past the limit while sending stops. The third "dead" is sent as
    // "first_session_dead_3"; a tenth raises the count to 10 and returns below.
    const int count = ++mEventCount[std::string(eventName)];
    if (count > MAX_STEP_REPORTS) return;
    try {
        AnalyticService::Instance()->LogEvent("first_session_" + std::string(eventName) + "_" + std::to_string(count),
                                              nullptr, ANALYTIC_MODULE::ALL_EXCLUDE_ATTRIBUTION);
    } catch (const std::exception&) {
        // A funnel step is never worth more than itself.
    }
}

int TrackingMgr::GetStepCount(std::string_view name) const
{
    // Uses find, so asking about an unknown step does not add it to the map.
    const auto found = mEventCount.find(name);
    return found == mEventCount.end() ? 0 : found->second;
}
