// MainMenu — the hub between runs: the song list (one SelectSong cell per song, filtered by the two tabs), the
// quick play of the last song, the diamond counter with its video bonus, the shop button with its badge, the
// challenge button with its cool-down, the import and calibration entries, the disk that pulses on the preview's
// music, and the hidden two-button sequence that opens the cheat panel.
//
// Nodes (a script names them "MainMenu/<Node>"): "QuickPlay", "GetDiamond", "Shop", "Challenge", "TabAll",
// "TabMySongs", "ImportSong", "Privacy", "Settings", "LuckyEvent" (kept hidden), "CheatLeft", "CheatRight", and
// the cells "Song_<ID>" with their "Play", "Unlock" and "Listen".
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/Component.h"
#include "game/data/SongInfo.h"

class AudioSource;
class Badge;
class Button;
class GameObject;
class ImportSong;
class ParticleSystem;
class ProfileMgr;
class RectTransform;
class ScrollView;
class SelectSong;
class SongMgr;
class TabController;
class Text;
class Transform;

class MainMenu : public Component {
public:
    static constexpr float DIAMOND_COUNT_TIME = 2.0f;     // seconds the counter counts to a new balance
    static constexpr int SPECTRUM_SIZE = 512;
    static constexpr float SHOP_SHAKE_TIME = 3.0f;
    static constexpr const char* LOCATION = "Main Menu";
    static constexpr float IMPORTED_SHAKE_TIME = 10.0f;  // a new imported cell wobbles this long
    // Left (0) and right (1) presses of the hidden buttons beside the disk that open the cheat panel.
    static constexpr std::array<int, 10> CHEAT_CODE = {0, 0, 1, 1, 0, 1, 0, 1, 1, 0};

    // Builds the view "MainMenu" (inactive) under the canvas root; the list is empty until CreateSongList.
    static MainMenu* Build(Transform& canvasRoot);

    // [SECTION] Life cycle
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // [SECTION] Driven by the session
    void CreateSongList(const SongInfoListPtr& songs);       // once; later calls do nothing
    void UnLockSong(int index, std::string_view location);   // unlocks the song and starts it
    void TagSelected(int index);                             // a run of song `index` starts: "new" is cleared
    void SetSongHightLight(int index, bool isHighlight);
    void RefreshSongProgressInfo(int index);
    void SetImportSongFree(bool value);
    void DeleteSong();                                       // the cell ShowDeleteSong remembered

    // [SECTION] Menu operations
    void OnTabSelect(const std::string& tab);
    void Play(SelectSong& cell);
    void PlayFree(SelectSong& cell);
    void Listen(SelectSong& cell);
    void StopListen();
    void ShowDeleteSong(SelectSong& cell);
    // A file the player chose in the browser: a new song record first in the list, with its cell right after
    // the import entry. A path that cannot be a song changes nothing (logged).
    void OnFileSelect(const std::string& path);
    // A file dropped on the window: imported as OnFileSelect while the song list is shown and the import is free.
    void OnFileDropped(const std::string& path);
    static std::string PathToID(std::string_view value);
    SongInfoPtr GetSongToDelete() const;                     // the song ShowDeleteSong remembered, or none
    void RefreshDiamond(int diamond);
    void DoShakeButtonShop();
    void SetupChallengeCountDown();
    void CheckAndShowEvent();                                // the lucky event is not offered from the menu yet
    void OnCheatPress(int button);                           // 0 left, 1 right

    // [SECTION] Queries
    const std::vector<SelectSong*>& GetCells() const { return mObjectSongs; }
    SelectSong* GetCell(int index) const;
    bool IsStarted() const { return mIsStarted; }
    int GetDiamondDisplay() const { return mDiamondDisplay; }
    int GetChallengeCountDown() const { return mChallengeCountDown; }
    int GetCheatIndex() const { return mCheatIndex; }
    // "mm:ss" of `seconds`: the minutes of the hour only, so an hour and more wraps round.
    static void FormatCountDown(int seconds, char (&out)[8]);

    // [SECTION] Scene fields
    Button* ButtonShop = nullptr;
    Button* ButtonSettings = nullptr;        // the gear: the desktop settings view
    Badge* ButtonShopBadge = nullptr;
    RectTransform* Disk = nullptr;
    RectTransform* DiskLight = nullptr;
    Button* ButtonQuickPlay = nullptr;
    Text* QuickPlayTitle = nullptr;
    ::ScrollView* ScrollView = nullptr;
    Transform* ScrollContent = nullptr;                      // the cells' parent
    Text* ObjectDiamond = nullptr;
    Text* ObjectDiamondBonus = nullptr;
    Button* ButtonGetDiamond = nullptr;
    Button* ButtonImportSong = nullptr;                      // the list's first row
    GameObject* ImportSongFree = nullptr;                    // its free look, else the video look
    GameObject* ImportSongVideo = nullptr;
    ImportSong* ImportEntry = nullptr;                       // the entry's look and shake
    Button* ButtonPrivacy = nullptr;                         // the row after the last cell
    Button* ButtonChallenge = nullptr;
    GameObject* ChallengeCountDown = nullptr;
    Text* ChallengeCountDownText = nullptr;
    Button* ButtonLuckyEvent = nullptr;
    Button* ButtonCheatLeft = nullptr;
    Button* ButtonCheatRight = nullptr;
    TabController* Tabs = nullptr;
    ::SongMgr* SongMgr = nullptr;                            // both: else the session controller's
    ::ProfileMgr* ProfileMgr = nullptr;
    AudioSource* Audio = nullptr;                            // else found on the object "GameMgr" at start
    ParticleSystem* Particle = nullptr;                      // else found as "MainMenu - Particle"
    std::function<int64_t()> NowSeconds;                     // seconds since 1970 UTC; the system clock when empty
    std::function<void()> ShowShop;                          // the shop button: set by the screens' assembly

private:
    void FirstShow();                                        // the first launch goes straight into song 0
    ::ProfileMgr* Profile() const;
    ::SongMgr* Songs() const;
    int LastSongIndex() const;                               // of the profile's last song; 0 when not found
    void ConnectCell(SelectSong& cell);
    void UpdateDisk();
    void UpdateImpressions();
    void UpdateBadge();
    void UpdateCountDown();
    void SetDiamondText(int value);
    void SetCountDownText(int value);

    std::vector<SelectSong*> mObjectSongs;
    SelectSong* mSongDelete = nullptr;
    std::vector<float> mSpectrum = std::vector<float>(SPECTRUM_SIZE);
    float m_AverageMin = 9999.0f;
    float m_AverageMax = 0.0f;
    int mDiamondDisplay = 0;
    int mDiamondCurrent = 0;                                 // the start of the running count
    float mDiamondCounting = 0.0f;                           // the count's value now
    uint64_t mDiamondTween = 0;
    int mChallengeCountDown = 0;
    int mCountDownStart = 0;
    double mCountDownElapsed = 0.0;
    bool mIsCountingDown = false;
    int mCheatIndex = 0;
    bool mIsStarted = false;
    bool mIsStartDone = false;                               // Start has run
    bool mIsFirstShowDone = false;                           // the first showing with a list has run
    bool mIsBadgeShown = false;
    int mTabToken = -1;
    int mSelectToken = -1;
    char mDiamondBuffer[16] = {};
    char mCountDownBuffer[8] = {};
};
