// ProfileMgr — keeps the player's record (Profiles): creates or loads it at start-up, merges it into the song and
// ball catalogues so that all three share one song list and one ball list, and saves the whole record as one
// JSON text in the settings store after every change. The player's records of songs and balls that a catalogue
// does not list are kept aside in the record, never dropped, and come back when the catalogue lists them again.
//
// Index arguments are positions in the shared song list or ball list; an index outside it is logged and ignored.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "engine/Component.h"
#include "game/data/Profiles.h"

class SettingsStore;
class ShopMgr;
class SongMgr;

class ProfileMgr : public Component {
public:
    static constexpr std::string_view KEY_PROFILES = "profiles";
    static constexpr std::string_view KEY_SONG_BUY = "song_buy";
    // A stored profile that cannot be read is moved here (then ".2", ".3"…) before a new one replaces it.
    static constexpr std::string_view KEY_UNREADABLE = "profiles.unreadable";

    // [SECTION] Start-up and saving
    // Once, right after the catalogue was loaded: loads and merges the stored record, or on a first start takes
    // the catalogue's lists as they are and saves.
    void Init();
    void Load();
    // Writes the record under "profiles" once Init has finished; before that it does nothing. Inside a SaveScope
    // it only notes that a save is due.
    void Save();
    // Holds back the saves of a change made of several steps (a reward, a purchase) so that the store gets them
    // as one write: the last scope to close saves once if any step asked to. Scopes nest; null holds nothing.
    class SaveScope {
    public:
        explicit SaveScope(ProfileMgr* profile);
        ~SaveScope();
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;

    private:
        ProfileMgr* mProfile;
    };
    bool IsLoaded() const { return mIsLoaded; }
    // The settings store was emptied under the running game (the cheat panel's clear): nothing more is saved this
    // run, or the next change would write the old record back and the next start would not be a first launch.
    void StopSaving() { mIsSavingStopped = true; }
    // Whether Load merged the profile into a stand-in for a catalogue that could not be read (SongMgr::IsStandIn,
    // ShopMgr::IsStandIn). Start-up then writes nothing: the stored text stays as it was until the player changes
    // something, and that save carries the records kept aside too.
    bool IsOnStandInCatalogue() const { return mIsOnStandInCatalogue; }
    // Start-up's copy of the tuning's free-trial switch into ImportSongFree: saved as the setter does, except on
    // a stand-in catalogue, where it goes with the next save.
    void SetImportSongFreeAtStartUp(bool value);
    const Profiles& GetProfiles() const { return mProfiles; }

    // [SECTION] Properties: each setter saves, except SetBallID (stored with the next save).
    bool FirstLaunch() const { return mProfiles.FirstLaunch; }
    void SetFirstLaunch(bool value);
    bool ImportSongFree() const { return mProfiles.ImportSongFree; }
    void SetImportSongFree(bool value);
    int32_t ImportSongCount() const { return mProfiles.ImportSongCount; }
    void SetImportSongCount(int32_t value);
    int32_t LuckyEventStartSongCount() const { return mProfiles.LuckyEventStartSongCount; }
    void SetLuckyEventStartSongCount(int32_t value);
    int32_t LuckyEventImportSongCount() const { return mProfiles.LuckyEventImportSongCount; }
    void SetLuckyEventImportSongCount(int32_t value);
    int32_t LuckyEventShow() const { return mProfiles.LuckyEventShow; }
    void SetLuckyEventShow(int32_t value);
    int32_t LuckyEventClick() const { return mProfiles.LuckyEventClick; }
    void SetLuckyEventClick(int32_t value);
    int32_t ChallengeTime() const { return mProfiles.ChallengeTime; }
    void SetChallengeTime(int32_t value);
    const std::string& BallID() const { return mProfiles.BallID; }
    void SetBallID(std::string value) { mProfiles.BallID = std::move(value); }
    int32_t RewardProgressCount() const { return mProfiles.RewardProgressCount; }
    void SetRewardProgressCount(int32_t value);
    int32_t RewardCompleteCount() const { return mProfiles.RewardCompleteCount; }
    void SetRewardCompleteCount(int32_t value);
    const std::string& LastSongId() const { return mProfiles.LastSongId; }
    void SetLastSongId(std::string value);
    bool IsTutorial() const { return mProfiles.IsTutorial; }
    void SetIsTutorial(bool value);
    bool IsAlreadyRate() const { return mProfiles.IsAlreadyRate; }
    void SetIsAlreadyRate(bool value);
    int32_t RateForUsSongCount() const { return mProfiles.RateForUsSongCount; }
    void SetRateForUsSongCount(int32_t value);

    // [SECTION] Songs
    void AddSong(SongInfoPtr songInfo);                     // at position 0 of the shared list
    void DeleteSong(const SongInfoPtr& songInfo);           // that record, not one with the same ID
    SongInfoList GetMySongs() const;
    void UnlockSong(int index);
    // Raises the best star and percent; true (and saved) when either rose.
    bool SetSongProgressInfo(int index, int star, int percent);
    bool IsSongLocked(int index) const;
    void TagSelected(int index);
    void CompleteSong(int index);
    static int FindSongIndex(const SongInfoList& songs, std::string_view id);     // -1 when absent
    // Stores the number of bought catalogue songs (unlocked, not imported) under "song_buy".
    void TrackingSongBuy();

    // [SECTION] Balls and diamonds
    void UnlockShopBall(int index);
    static int FindBallShopIndex(const BallShopInfoList& balls, std::string_view id);   // -1 when absent
    int32_t GetDiamond() const { return mProfiles.Diamond; }
    void AddDiamond(int32_t value);                        // never below 0; a negative value takes diamonds away
    bool UseDiamond(int32_t value);                        // false, and nothing changes, when too few

    // The default settings store unless a test gives its own.
    void SetSettingsStore(SettingsStore* store) { mStore = store; }

    // Scene fields.
    ::SongMgr* SongMgr = nullptr;
    ::ShopMgr* ShopMgr = nullptr;

private:
    SettingsStore& Store() const;
    void StartNew();                                       // the first-start path of Init
    void KeepAside(const std::string& text);
    SongInfo* SongAt(int index, const char* operation) const;
    template <typename T> void SetAndSave(T& field, T value)
    {
        field = std::move(value);
        Save();
    }

    Profiles mProfiles;
    bool mIsLoaded = false;
    bool mIsSavingStopped = false;
    bool mIsOnStandInCatalogue = false;
    int mSaveHold = 0;                                     // open SaveScopes
    bool mIsSaveHeld = false;                              // a save was asked for while held
    SettingsStore* mStore = nullptr;
};
