// Profiles — everything the game remembers about the player, stored as one JSON text: diamonds, the songs with
// their progress and the imported songs, the balls with their lock state and the selected ball, and the counters
// of rewards, the lucky event, rating and challenges.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include "game/data/BallShopInfo.h"
#include "game/data/SongInfo.h"

struct Profiles {
    int32_t RewardProgressCount = 0;       // steps toward the next gift
    int32_t RewardCompleteCount = 0;       // gifts earned, not yet opened
    int32_t ImportSongCount = 0;
    int32_t LuckyEventStartSongCount = 0;
    int32_t LuckyEventImportSongCount = 0;
    int32_t LuckyEventShow = 0;
    int32_t LuckyEventClick = 0;
    int32_t ChallengeTime = 0;             // seconds since 1970-01-01 UTC of the last won challenge; 0 = never
    int32_t Diamond = 0;                   // never below 0
    int32_t RateForUsSongCount = 2;        // completed songs at which the rating prompt is next offered
    std::string LastSongId;
    std::string BallID = "normal";
    bool IsAlreadyRate = false;
    bool FirstLaunch = true;
    bool ImportSongFree = true;
    bool IsTutorial = false;
    SongInfoListPtr Songs;                 // absent until start-up; then the catalogue's SongList itself
    BallShopInfoListPtr ShopBalls;         // absent until start-up; then ShopMgr's ball list itself
    // The player's records of songs and balls that the catalogues no longer list (or that a catalogue which could
    // not be read did not offer): not offered, shown or counted, and taken back by the merge once a catalogue
    // lists them again.
    SongInfoList SongsAside;
    BallShopInfoList ShopBallsAside;

    // The stored text: one object of the field names, "Songs" and "ShopBalls" arrays of records (null when
    // absent). The records kept aside are written after the listed ones in the same arrays, so every reader of
    // the text, an older build's too, finds them where it always looked. Reading starts from a new record, so a
    // missing member keeps its default; every stored record is read into Songs and ShopBalls, and the merge
    // with the catalogues sorts out which are kept aside.
    static std::string ToJson(const Profiles& profiles);
    // Nothing, with one log line, when the text is not JSON or not an object. `clean` turns false when anything
    // was left out (a member of the wrong type, a record that is not an object): saving the result would lose it.
    static std::optional<Profiles> FromJson(std::string_view text, bool& clean);
};
