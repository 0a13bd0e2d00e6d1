// StandInViews — plain versions of the main menu, the HUD, the result, the continue offer and the pause popup,
// enough to walk the whole flow (every named button sends its event) while the real screens are built. This
// file goes once they land.
//
// Names: "MainMenu/Play", "MainMenu/Privacy", "MainMenu/Song_<ID>/Play"; "Ingame/Pause"; "YouWin/Home",
// "YouWin/Retry", "YouWin/NextSong"; "YouLose/Continue", "YouLose/NoThanks"; "GiveUp/Resume", "GiveUp/GiveUp".
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Component.h"
#include "game/data/BallShopInfo.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongInfo.h"

class GameObject;
class PopupDatabase;
class ProfileMgr;
class ProgressBar;
class SongMgr;
class Text;
class Transform;

class MainMenu : public Component {
public:
    static MainMenu* Build(Transform& canvasRoot);

    void TagSelected(int index);
    void SetSongHightLight(int index, bool isHighlight);
    void RefreshSongProgressInfo(int index);
    void CreateSongList(const SongInfoListPtr& songs);
    void DeleteSong();

    void OnEnable() override;

    ::SongMgr* SongMgr = nullptr;
    ::ProfileMgr* ProfileMgr = nullptr;
    Transform* ScrollView = nullptr;
    Text* QuickPlayTitle = nullptr;

private:
    void PlaySong(int index, std::string_view location);
    std::vector<GameObject*> mObjectSongs;
    bool mIsStarted = false;
};

class Ingame : public Component {
public:
    static constexpr int STAR_COUNT = 3;
    static Ingame* Build(Transform& canvasRoot);

    void SetScore(int score);
    void SetCombo(int combo);
    void InitLife(const BallSprite& ballSprite);
    void SetLife(int count);
    void SetProgress(float value);
    int GetStars() const { return mStar; }
    void AddDiamond(glm::vec3 worldPosition, int currentDiamond);
    void ShowTutorial();
    void HideTutorial();

    void OnEnable() override;
    void Update() override;

    Text* Score = nullptr;
    Text* Combo = nullptr;
    Text* Lives = nullptr;
    Text* Diamonds = nullptr;
    ProgressBar* Progress = nullptr;
    GameObject* Stars[STAR_COUNT] = {};
    GameObject* TouchHint = nullptr;

private:
    void TogglePause();
    int mStar = 0;
    bool mIsStarted = false;
};

class YouWin : public Component {
public:
    static YouWin* Build(Transform& canvasRoot);
    void SetInfo(std::string_view title, int score, int star, int diamond, const SongInfoPtr& suggest);
    void OnEnable() override;
    void Update() override;

    Text* Title = nullptr;
    Text* Score = nullptr;
    Text* Info = nullptr;

private:
    bool mIsStarted = false;
};

class YouLose : public Component {
public:
    static YouLose* Build(Transform& canvasRoot);
    void SetInfo(const SongInfoPtr& songInfo, float percent, int score);
    void OnEnable() override;

    Text* Info = nullptr;

private:
    bool mIsStarted = false;
};

class PopupGiveUp : public Component {
public:
    static constexpr const char* NAME = "GiveUp";
    static void Register(PopupDatabase& popups);
};
