// Init — the start-up view's component. Registers the built-in defaults of the remote configuration, waits for
// the fetch to end, applies the tuning, loads the song catalogue and the profile, has the session controller build
// the song list and the shop, and then tells the UI that start-up is complete ("init_completed", every frame once
// the values are applied and the view has shown for Delay seconds).
//
// Start-up never stops: when no fetch result arrives within FetchTimeOut seconds (no SDK, remote configuration
// switched off, a fetch that hangs) the built-in values are applied; an unreadable value falls back to the built-in
// tuning or the packaged song list, and a start-up on such a stand-in list leaves the stored profile as it is.
#pragma once
#include <string>
#include <string_view>
#include "engine/Component.h"

class GameObject;
class ProfileMgr;
class SongMgr;

class Init : public Component {
public:
    static constexpr std::string_view KEY_GAME_CONFIG = "GameConfig";
    static constexpr std::string_view KEY_SONGS = "Songs";
    static constexpr float FETCH_GRACE_SECONDS = 2.0f;     // beyond the fetch's own time-out, for the SDK's steps

    Init();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Scene fields.
    ::SongMgr* SongMgr = nullptr;
    ::ProfileMgr* ProfileMgr = nullptr;
    GameObject* MainGraph = nullptr;       // the UI's screen graph; not otherwise used
    float time = 0.0f;                     // seconds since the view started
    float Delay = 3.0f;                    // the least time the view stays
    float FetchTimeOut;                    // unscaled seconds to wait for a fetch result; set by the constructor
    bool IsDone = false;                   // the remote values have been applied

private:
    void OnCheckDependencyFinish(bool ready);
    void OnRemoteConfigFetchComplete(bool completed);
    void ApplyRemoteValues();
    void ApplyGameConfig();
    void LoadCatalogue();
    void BuildMenus();

    std::string mBuiltInGameConfig;        // the built-in tuning's text, taken before anything can change it
    float mWaited = 0.0f;
    bool mIsApplied = false;
    int mDependencyToken = 0;
    int mFetchToken = 0;
};
