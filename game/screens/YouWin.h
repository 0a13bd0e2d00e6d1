// YouWin — the result view: the song's title, the stars revealed one by one, the score counted up, the diamonds
// won with an offer to multiply them for a video, one suggested song to play or unlock from here, and the way
// on (retry or next song, home, share).
//
// Names: "YouWin/Retry" and "YouWin/SkipSong" (fewer than 3 stars), "YouWin/NextSong" and "YouWin/Replay"
// (3 stars), "YouWin/Home", "YouWin/Share", "YouWin/Multiply", the suggested cell "YouWin/Song_<ID>" (a
// SelectSong: "Play" unlocked, "Unlock" locked, "Tag", "SuggestEffect"), "Title", "Score", "Diamonds", "Star_<i>".
#pragma once
#include <array>
#include <string_view>
#include "engine/Component.h"
#include "game/core/Timer.h"
#include "game/data/SongInfo.h"

class Button;
class GameObject;
class Image;
class PopupDatabase;
class RectTransform;
class SelectSong;
class Text;
class Transform;

class YouWin : public Component {
public:
    static constexpr std::string_view NAME = "YouWin";
    static constexpr int STAR_COUNT = 3;
    static constexpr float SCORE_COUNT_TIME = 2.0f;
    static constexpr float FIRST_STAR_DELAY = 1.0f;     // star i shows at FIRST_STAR_DELAY + STAR_DELAY_STEP × i
    static constexpr float STAR_DELAY_STEP = 0.5f;
    static constexpr std::string_view LOCATION = "Result";

    static YouWin* Build(Transform& canvasRoot);

    // [SECTION] Life cycle
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // [SECTION] What the session calls
    void SetInfo(std::string_view title, int score, int star, int diamond, const SongInfoPtr& suggestSongInfo);
    void SetDiamondTarget(int diamond);
    int GetScore() const { return mScore; }
    int GetStars() const { return mStar; }
    int GetDiamondDisplay() const { return mDiamondDisplay; }

    // [SECTION] The suggested cell's two paths
    void Play(const SongInfoPtr& songInfo);
    void PlayFree(const SongInfoPtr& songInfo);

    void OnBackKey();

    // [SECTION] Scene fields
    SelectSong* SuggestSong = nullptr;
    Text* ObjectTitle = nullptr;
    Text* ObjectScore = nullptr;
    Text* ObjectDiamond = nullptr;
    GameObject* ObjectMultiply = nullptr;
    Text* ObjectMultiplyText = nullptr;
    GameObject* ObjectFlow1 = nullptr;
    GameObject* ObjectFlow2 = nullptr;
    std::array<Image*, STAR_COUNT> ObjectStars{};
    std::array<Image*, STAR_COUNT> StarBursts{};         // each star's flash when it is revealed
    PopupDatabase* Popups = nullptr;                     // found in the scene when the assembly leaves it unset

    // Whether star i's reveal has been played since the view was shown.
    bool IsStarShown(int index) const { return mStarShown[static_cast<size_t>(index)]; }

private:
    void Create();
    void ShowDiamond(int value);
    void ShowMultiply(bool show);
    void PlayStar(int index);
    void ResetStars();
    void DisconnectCell();
    PopupDatabase* GetPopups();

    RectTransform* mDiamondPill = nullptr;
    std::array<Timer, STAR_COUNT> mTimerStars{};
    std::array<bool, STAR_COUNT> mHasTimerStars{};
    std::array<bool, STAR_COUNT> mStarShown{};
    int mStar = 0;
    int mScore = 0;
    int mDiamondTarget = 0;
    int mDiamondDisplay = 0;
    bool mIsStarted = false;
};
