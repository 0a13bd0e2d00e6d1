// Ingame — the HUD of a run: the lives row, the score, the combo word, the diamond counter with its flying
// diamonds, the progress bar with three stars, the touch-to-play hint and the pause paths (pause button, back
// key, the app going to the background), which all show the popup "GiveUp". It holds no game state: the
// session pushes every value.
//
// Names: "Ingame/Pause" (button), "DiamondCounter", "Lives", "ScoreHolder", "ComboHolder", "Progress",
// "TouchHint"; life icons "Life_<i>" and slots "LifeBg_<i>"; flying diamonds "FlyingDiamond".
#pragma once
#include <array>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Component.h"
#include "engine/Scene.h"
#include "game/data/ShopMgr.h"

class Button;
class GameObject;
class Image;
class IngameProgress;
class PopupDatabase;
class RectTransform;
class Text;
class Transform;

class Ingame : public Component {
public:
    static constexpr std::string_view NAME = "Ingame";
    static constexpr std::array<std::string_view, 7> COMBO_WORDS = {
        "NONE", "GREAT", "AWESOME", "BRAVO", "FANTASTIC", "SUPERB", "INCREDIBLE"};
    static constexpr float LIFE_PITCH = 80.0f;            // units between life icons, centred on the container
    static constexpr float LIFE_Y = -110.0f;
    static constexpr glm::vec2 ONE_LIFE_SCORE_POSITION{0.0f, 870.0f};   // where the absent life row was
    static constexpr glm::vec2 ONE_LIFE_COMBO_POSITION{0.0f, 710.0f};
    static constexpr float DIAMOND_FLY_TIME = 1.0f;

    // The view under `canvasRoot`, inactive, with its progress bar and pause button connected.
    static Ingame* Build(Transform& canvasRoot);
    // Writes the combo's word into `out` ("" below 1, "INCREDIBLE +3" for 9); answers the length.
    static size_t FormatCombo(int combo, char* out, size_t capacity);

    // [SECTION] Life cycle
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // [SECTION] What the session calls
    void SetScore(int score);
    void SetCombo(int combo);
    void InitLife(const BallSprite& ballSprite);
    void SetLife(int count);
    void SetProgress(float value);
    int GetStars() const;
    // `position` in the HUD's own units: from the centre of the screen, canvas units.
    void AddDiamond(glm::vec3 position, int currentDiamond);
    void ShowTutorial();
    void HideTutorial();

    // [SECTION] The pause paths
    void OnPauseButton();
    void OnBackKey();

    // [SECTION] Scene fields
    Scene::Template DiamondTemplate;
    RectTransform* DiamondContainer = nullptr;
    Text* DiamondValue = nullptr;
    GameObject* ObjectTutorial = nullptr;
    RectTransform* TextScoreContainer = nullptr;
    Text* TextScore = nullptr;
    Text* TextCombo = nullptr;
    RectTransform* ComboContainer = nullptr;
    RectTransform* ObjectLifeContainer = nullptr;
    Scene::Template ObjectLife;
    Scene::Template ObjectLifeBg;
    ::IngameProgress* IngameProgress = nullptr;
    Button* ButtonGiveUp = nullptr;
    PopupDatabase* Popups = nullptr;      // found in the scene when the assembly leaves it unset
    ::ShopMgr* ShopMgr = nullptr;         // turns a ball's picture name into its look; style 0 without it
    Image* ProgressMarker = nullptr;      // the bar's marker, drawn as the ball in use

    const std::vector<Image*>& GetLifeImages() const { return mImageLife; }
    const std::vector<Image*>& GetLifeBgImages() const { return mImageLifeBg; }

private:
    void Create();                        // the HUD's creation: combo cleared, pause connected, one-life layout
    void ShowGiveUp();
    PopupDatabase* GetPopups();
    int BallIcon(const BallSprite& ballSprite) const;

    std::vector<Image*> mImageLife;
    std::vector<Image*> mImageLifeBg;
    bool mIsStarted = false;
};
