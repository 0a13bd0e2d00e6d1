// ISessionTracking — the analytics a run reports: the song events, button clicks and back-key presses, the play
// time and the first-session funnel. TrackingMgr implements it; the defaults report nothing (tests, tools).
#pragma once
#include <string_view>
#include "game/data/SongInfo.h"

class ISessionTracking {
public:
    virtual ~ISessionTracking() = default;

    // `process` is the run's completion × 100, truncated.
    virtual void TrackingSongStart(const SongInfoPtr& /*song*/) {}
    virtual void TrackingSongActionPhase(const SongInfoPtr& /*song*/) {}       // "song_ap"
    virtual void TrackingSongEnd(const SongInfoPtr& /*song*/) {}
    virtual void TrackingSongResult(const SongInfoPtr& /*song*/, int /*process*/, int /*score*/) {}
    virtual void TrackingSongFail(const SongInfoPtr& /*song*/, int /*process*/, int /*score*/) {}
    virtual void TrackingSongRevival(const SongInfoPtr& /*song*/, int /*process*/, int /*score*/) {}
    // "song_import": the song made from the player's file, and the number of imports ever made.
    virtual void TrackingSongImport(const SongInfoPtr& /*song*/, int /*total*/) {}
    virtual void TrackingButtonClick(std::string_view /*name*/) {}
    virtual void TrackingButtonBack(std::string_view /*screen*/) {}
    virtual void AddPlayTimePass(float /*seconds*/) {}
    virtual void Track1st(std::string_view /*step*/) {}                       // e.g. "loading_reload"
    virtual void AddScreen(std::string_view /*screen*/) {}                    // a view was shown, e.g. "Ingame"
    // The result screen's suggested song shown, and played from there; the continue offer shown.
    virtual void TrackingSongSuggestShow(const SongInfoPtr& /*song*/, std::string_view /*screen*/) {}
    virtual void TrackingSongSuggestClick(const SongInfoPtr& /*song*/, std::string_view /*screen*/) {}
    virtual void TrackingContinueImpression(const SongInfoPtr& /*song*/, std::string_view /*screen*/) {}
    virtual void TrackingSongImpression(const SongInfo& /*song*/) {}          // a song's row stayed on screen
    virtual void AddSongBuy() {}                                               // a locked song was paid for
    // The lucky event shown, and one of its boxes opened (`count` boxes so far this visit, `isWin` the ball won).
    virtual void TrackingEventClick() {}
    virtual void TrackingEventBoxOpen(int /*index*/, int /*count*/, bool /*isWin*/) {}
    virtual void TrackingChallengeAccept(std::string_view /*type*/) {}       // "challenge_accept", "Speed"…
};
