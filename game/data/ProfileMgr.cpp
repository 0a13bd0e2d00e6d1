/*
 * Builds one in-memory player record at start-up, either from the catalogues alone or by merging
 * the stored text into them, and then routes changes through SetAndSave or Save. After the merge
 * the record holds the same list pointers as SongMgr and the ball catalogue, so a change made here
 * through an index is seen by the holders of those lists too. Save writes nothing until mIsLoaded
 * is set, and open SaveScopes turn its writes into one pending flag. Song and ball lookups by ID
 * are linear and return the first match.
 */
#include "game/data/ProfileMgr.h"

#include <algorithm>
#include <limits>
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongCategory.h"
#include "game/data/SongMgr.h"

namespace {

// Narrows a 64-bit sum back to the field's type by saturating: 2147483700 becomes 2147483647
// instead of wrapping negative.
int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string_view TrimBlanks(std::string_view text)
{
    constexpr std::string_view BLANKS = " \t\n\r\v\f";
    const size_t first = text.find_first_not_of(BLANKS);
    // All-blank or empty text must leave here, because substr throws when its start is npos. For "
    // hidden\n", first is 1 and the last non-blank is 6, which gives the six characters from 1.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

} // namespace

// [SECTION] Start-up and saving

SettingsStore& ProfileMgr::Store() const { return mStore ? *mStore : SettingsStore::Default(); }

void ProfileMgr::Init()
{
    if (!SongMgr || !ShopMgr) {
        Log::Error("ProfileMgr: the scene gave no SongMgr or ShopMgr; the profile stays unloaded");
        return;
    }
    // The key's presence alone decides the path; text that is present but unreadable is dealt with
    // inside Load, which falls back to StartNew itself.
    if (Store().HasKey(KEY_PROFILES)) {
        Load();
        return;
    }
    StartNew();
}

void ProfileMgr::StartNew()
{
    // Shares the catalogue's list rather than copying it, so the record and SongMgr keep the same
    // positions.
    mProfiles.Songs = SongMgr->SongList;
    mProfiles.ShopBalls = ShopMgr->LoadBall();
    // Must come before Save, which returns at once while the flag is false.
    mIsLoaded = true;
    Save();
}

void ProfileMgr::Load()
{
    if (!SongMgr || !ShopMgr) {
        Log::Error("ProfileMgr: the scene gave no SongMgr or ShopMgr; the profile stays unloaded");
        return;
    }
    const std::string text = Store().GetString(KEY_PROFILES);
    bool clean = true;
    std::optional<Profiles> stored = Profiles::FromJson(text, clean);
    if (!stored) {
        // Nothing is lost: the text stays in the store under another key, and the player starts afresh.
        KeepAside(text);
        Log::Error("ProfileMgr: the stored profile cannot be read; starting with a new profile");
        // StartNew fills only the two lists, so the other members are put back to their defaults
        // first.
        mProfiles = Profiles{};
        StartNew();
        return;
    }
    if (!clean) {
        // Some members were left out; the next save would drop them for good, so the original is kept too.
        KeepAside(text);
        Log::Warning("ProfileMgr: parts of the stored profile cannot be read; they keep their defaults");
    }
    mProfiles = std::move(*stored);

    // Songs, catalogue first: the catalogue's records take the player's state of the same song.
    SongInfoList& songList = *SongMgr->SongList;
    // A copy of the list, though not of the records: it keeps the stored songs alive and in order
    // while the catalogue's list grows and mProfiles.Songs is pointed elsewhere below.
    const SongInfoList storedSongs = mProfiles.Songs ? *mProfiles.Songs : SongInfoList{};
    for (size_t i = 0; i < songList.size(); ++i) {
        const int found = FindSongIndex(storedSongs, songList[i]->ID);
        if (found >= 0) SongMgr->SetSong(static_cast<int>(i), *storedSongs[static_cast<size_t>(found)]);
    }
    // Stored catalogue songs the catalogue does not list are kept aside, not dropped: a catalogue that lost a song
    // for a while, or could not be read at all, must not cost the player its stars for good.
    for (const SongInfoPtr& stored : storedSongs)
        if (!SongCategory::IsMySong(stored->Category) && FindSongIndex(songList, stored->ID) < 0)
            mProfiles.SongsAside.push_back(stored);
    // Then the player's own, walked from last to first and each put in front: they keep their stored order.
    for (auto it = storedSongs.rbegin(); it != storedSongs.rend(); ++it)
        if (SongCategory::IsMySong((*it)->Category)) songList.insert(songList.begin(), *it);
    // From here the record and the catalogue share one list; the list that was read from the text
    // is let go, its unlisted songs having been moved to SongsAside or inserted above.
    mProfiles.Songs = SongMgr->SongList;
    TrackingSongBuy();

    // Balls: a fresh catalogue takes the stored lock states; stored balls it does not list (all but "normal" when
    // the packaged list cannot be read) are kept aside, so no bought ball is locked again.
    BallShopInfoListPtr balls = ShopMgr->LoadBall();
    // Copied for the same reason as the songs: mProfiles.ShopBalls is replaced after the loops.
    const BallShopInfoList storedBalls = mProfiles.ShopBalls ? *mProfiles.ShopBalls : BallShopInfoList{};
    for (size_t i = 0; i < balls->size(); ++i) {
        const int found = FindBallShopIndex(storedBalls, (*balls)[i]->ID);
        if (found >= 0) ShopMgr->SetBall(static_cast<int>(i), *storedBalls[static_cast<size_t>(found)]);
    }
    for (const BallShopInfoPtr& stored : storedBalls)
        if (FindBallShopIndex(*balls, stored->ID) < 0) mProfiles.ShopBallsAside.push_back(stored);
    mProfiles.ShopBalls = balls;
    mIsOnStandInCatalogue = SongMgr->IsStandIn() || ShopMgr->IsStandIn();
    if (!mProfiles.SongsAside.empty() || !mProfiles.ShopBallsAside.empty())
        Log::Info("ProfileMgr: keeping ", mProfiles.SongsAside.size(), " songs and ", mProfiles.ShopBallsAside.size(),
                  " balls the catalogues do not list, until they list them again");
    // Set without a Save, so the merged record reaches the store only with the next change.
    mIsLoaded = true;
}

void ProfileMgr::KeepAside(const std::string& text)
{
    SettingsStore& store = Store();
    std::string key(KEY_UNREADABLE);
    // Looks for the first free key, so an earlier kept text is not overwritten: with the plain key
    // and ".2" both taken, the text goes under ".3".
    for (int n = 2; store.HasKey(key); ++n) key = std::string(KEY_UNREADABLE) + "." + std::to_string(n);
    store.SetString(key, text);
    // Reads the value back to learn whether the write took; a failure is only logged, and Load
    // carries on either way.
    if (store.GetString(key) == text) Log::Warning("ProfileMgr: the stored profile text is kept under \"", key, "\"");
    else Log::Error("ProfileMgr: cannot keep the stored profile text under \"", key, "\"");
}

void ProfileMgr::SetImportSongFreeAtStartUp(bool value)
{
    if (mIsOnStandInCatalogue) mProfiles.ImportSongFree = value;
    else SetImportSongFree(value);
}

void ProfileMgr::Save()
{
    // Requests made in these two states are dropped, not held: mIsSaveHeld stays as it is, so
    // closing a scope does not bring them back.
    if (!mIsLoaded || mIsSavingStopped) return;
    if (mSaveHold > 0) {
        mIsSaveHeld = true;
        return;
    }
    Store().SetString(KEY_PROFILES, Profiles::ToJson(mProfiles));
}

ProfileMgr::SaveScope::SaveScope(ProfileMgr* profile) : mProfile(profile)
{
    if (mProfile) ++mProfile->mSaveHold;
}

ProfileMgr::SaveScope::~SaveScope()
{
    // The order of the tests matters: null is ruled out before the count is lowered, and the count
    // is lowered even when no save is due. With two nested scopes the inner close takes it from 2
    // to 1 and returns; the outer one reaches 0 and goes on.
    if (!mProfile || --mProfile->mSaveHold > 0 || !mProfile->mIsSaveHeld) return;
    // Cleared first, so that a later scope in which nothing changed does not save again.
    mProfile->mIsSaveHeld = false;
    mProfile->Save();
}

// [SECTION] Properties

void ProfileMgr::SetFirstLaunch(bool value) { SetAndSave(mProfiles.FirstLaunch, value); }
// Like its neighbours, this asks for a save even when the value is unchanged; a SaveScope around
// several setters joins them into one write.
void ProfileMgr::SetImportSongFree(bool value) { SetAndSave(mProfiles.ImportSongFree, value); }
void ProfileMgr::SetImportSongCount(int32_t value) { SetAndSave(mProfiles.ImportSongCount, value); }
void ProfileMgr::SetLuckyEventStartSongCount(int32_t value) { SetAndSave(mProfiles.LuckyEventStartSongCount, value); }
void ProfileMgr::SetLuckyEventImportSongCount(int32_t value) { SetAndSave(mProfiles.LuckyEventImportSongCount, value); }
void ProfileMgr::SetLuckyEventShow(int32_t value) { SetAndSave(mProfiles.LuckyEventShow, value); }
void ProfileMgr::SetLuckyEventClick(int32_t value) { SetAndSave(mProfiles.LuckyEventClick, value); }
void ProfileMgr::SetChallengeTime(int32_t value) { SetAndSave(mProfiles.ChallengeTime, value); }
void ProfileMgr::SetRewardProgressCount(int32_t value) { SetAndSave(mProfiles.RewardProgressCount, value); }
void ProfileMgr::SetRewardCompleteCount(int32_t value) { SetAndSave(mProfiles.RewardCompleteCount, value); }
void ProfileMgr::SetLastSongId(std::string value) { SetAndSave(mProfiles.LastSongId, std::move(value)); }
void ProfileMgr::SetIsTutorial(bool value) { SetAndSave(mProfiles.IsTutorial, value); }
void ProfileMgr::SetIsAlreadyRate(bool value) { SetAndSave(mProfiles.IsAlreadyRate, value); }
void ProfileMgr::SetRateForUsSongCount(int32_t value) { SetAndSave(mProfiles.RateForUsSongCount, value); }

// [SECTION] Songs

SongInfo* ProfileMgr::SongAt(int index, const char* operation) const
{
    // The sign is tested before the cast to size_t, which would turn a negative index into a huge
    // one.
    if (!mProfiles.Songs || index < 0 || static_cast<size_t>(index) >= mProfiles.Songs->size()) {
        Log::Error("ProfileMgr: ", operation, ": no song at index ", index);
        return nullptr;
    }
    return (*mProfiles.Songs)[static_cast<size_t>(index)].get();
}

void ProfileMgr::AddSong(SongInfoPtr songInfo)
{
    if (!songInfo) return;
    if (!mProfiles.Songs) mProfiles.Songs = std::make_shared<SongInfoList>();
    // Inserting at the front moves the other songs up by one, so indices taken before this call no
    // longer fit.
    mProfiles.Songs->insert(mProfiles.Songs->begin(), std::move(songInfo));
    Save();
}

void ProfileMgr::DeleteSong(const SongInfoPtr& songInfo)
{
    if (mProfiles.Songs) {
        // Compares shared pointers, hence record identity. Erasing moves later songs down by one;
        // when nothing matches, the list stays as it is and the save still follows.
        const auto found = std::find(mProfiles.Songs->begin(), mProfiles.Songs->end(), songInfo);
        if (found != mProfiles.Songs->end()) mProfiles.Songs->erase(found);
    }
    Save();
}

// The list is new but its records are the shared ones, so editing one changes the profile without
// saving it.
SongInfoList ProfileMgr::GetMySongs() const
{
    SongInfoList mine;
    if (mProfiles.Songs)
        for (const SongInfoPtr& song : *mProfiles.Songs)
            if (SongCategory::IsMySong(song->Category)) mine.push_back(song);
    return mine;
}

void ProfileMgr::UnlockSong(int index)
{
    if (SongInfo* song = SongAt(index, "UnlockSong")) SetAndSave(song->Locked, false);
}

// Star and percent rise independently: with 2 stars and 80 percent stored, a run of 1 star and 95
// percent leaves 2 and 95 and returns true. An equal or lower result writes nothing.
bool ProfileMgr::SetSongProgressInfo(int index, int star, int percent)
{
    SongInfo* song = SongAt(index, "SetSongProgressInfo");
    if (!song) return false;
    bool rose = false;
    if (star > song->Star) {
        song->Star = star;
        rose = true;
    }
    if (percent > song->Percent) {
        song->Percent = percent;
        rose = true;
    }
    if (rose) Save();
    return rose;
}

bool ProfileMgr::IsSongLocked(int index) const
{
    const SongInfo* song = SongAt(index, "IsSongLocked");
    // A bad index is logged and answers false, the same as an unlocked song.
    return song && song->Locked;
}

void ProfileMgr::TagSelected(int index)
{
    SongInfo* song = SongAt(index, "TagSelected");
    // Trimming lets a tag such as " hidden " count as already set, which spares a save. The
    // explicit std::string is needed because SetAndSave deduces one type from both arguments.
    if (song && TrimBlanks(song->Tag) != "hidden") SetAndSave(song->Tag, std::string("hidden"));
}

void ProfileMgr::CompleteSong(int index)
{
    if (SongInfo* song = SongAt(index, "CompleteSong")) SetAndSave(song->Completed, true);
}

int ProfileMgr::FindSongIndex(const SongInfoList& songs, std::string_view id)
{
    for (size_t i = 0; i < songs.size(); ++i)
        if (songs[i]->ID == id) return static_cast<int>(i);
    return -1;
}

// Recounts the whole list instead of adding one, so repeated calls cannot drift. It writes to the
// store directly, not through Save, which lets Load call it before mIsLoaded is set; an open
// SaveScope does not delay it.
void ProfileMgr::TrackingSongBuy()
{
    int32_t bought = 0;
    if (mProfiles.Songs)
        for (const SongInfoPtr& song : *mProfiles.Songs)
            if (!song->Locked && !SongCategory::IsMySong(song->Category)) ++bought;
    Store().SetInt(KEY_SONG_BUY, bought);
}

// [SECTION] Balls and diamonds

void ProfileMgr::UnlockShopBall(int index)
{
    if (!mProfiles.ShopBalls || index < 0 || static_cast<size_t>(index) >= mProfiles.ShopBalls->size()) {
        Log::Error("ProfileMgr: UnlockShopBall: no ball at index ", index);
        return;
    }
    // The record belongs to the shared ball list, so the unlock shows there at once.
    SetAndSave((*mProfiles.ShopBalls)[static_cast<size_t>(index)]->Locked, false);
}

int ProfileMgr::FindBallShopIndex(const BallShopInfoList& balls, std::string_view id)
{
    for (size_t i = 0; i < balls.size(); ++i)
        if (balls[i]->ID == id) return static_cast<int>(i);
    return -1;
}

void ProfileMgr::AddDiamond(int32_t value)
{
    // Summed wide, so a large reward cannot wrap the balance round to a negative one.
    SetAndSave(mProfiles.Diamond, ClampToInt32(std::max<int64_t>(int64_t{mProfiles.Diamond} + value, 0)));
}

// Spending the exact balance is allowed: 30 from 30 leaves 0 and returns true, while 31 returns
// false before anything is stored. The difference is taken in 64 bits, and the clamp matters only
// for a negative value, which raises the balance.
bool ProfileMgr::UseDiamond(int32_t value)
{
    const int64_t left = int64_t{mProfiles.Diamond} - value;
    if (left < 0) return false;
    SetAndSave(mProfiles.Diamond, ClampToInt32(left));
    return true;
}
