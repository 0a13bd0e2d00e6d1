// LuckyEvent — the lucky event view: nine closed boxes and three keys, one key a box. A box holds 1 to 5
// diamonds or, at most once a visit, the best reward shown at the top: a ball the player does not have yet. The
// chance of diamonds falls with every box opened (Config.Remote.LuckyEvent.DiamondPercent). Out of keys, a
// rewarded video gives three more; a ball won becomes the ball in use and is announced (onWin) on leaving.
//
// Names: "LuckyEvent/Boxes" holding the boxes "0" to "8" (row-major), "Keys" ("Key_<i>"), "BestReward",
// "BestRewardChecked", "Diamonds" (its "Value"), "WinEffect", "MoreKeys", "NoThanks", "Next".
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Component.h"
#include "engine/Notification.h"
#include "engine/Scene.h"

class Button;
class GameObject;
class Image;
class LuckyEventBox;
class ProfileMgr;
class RectTransform;
class ShopMgr;
class Text;
class Transform;

class LuckyEvent : public Component {
public:
    enum class STATE : int32_t { INIT = 0, SELECT = 1 };

    static constexpr std::string_view NAME = "LuckyEvent";
    static constexpr int BOX_COUNT = 9;
    static constexpr int KEY_COUNT = 3;                  // keys at the start of a visit, and per video
    static constexpr int REWARD_BALL = 999;              // GetReward's answer for the ball
    static constexpr int MIN_DIAMOND = 1, MAX_DIAMOND = 5;
    static constexpr float SHAKE_TIME = 1.0f;            // a closed box tapped without keys
    static constexpr float DIAMOND_SPREAD_TIME = 0.3f;   // + 0.1 s per diamond: they leave the box one by one
    static constexpr float DIAMOND_FLY_TIME = 0.5f;

    // Raised when a visit in which the ball was won ends (the session shows the popup "NewBall").
    static Notification<> onWin;

    static LuckyEvent* Build(Transform& canvasRoot);

    // [SECTION] Life cycle
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // [SECTION] A visit
    void SetState(STATE state);
    void Init();
    void Open(LuckyEventBox& box);
    int GetReward();
    void Refresh(int keys);
    void AddKeys();                                      // a keys video was watched
    void GetMoreKeys();
    void MakeDiamondEffect(int count, const LuckyEventBox& box);
    void RefreshDiamond();

    // [SECTION] Queries (tests)
    STATE GetState() const { return mState; }
    int GetKeys() const { return mKeys; }
    int GetOpened() const { return mOpened; }
    int GetDiamondDisplay() const { return mDiamond; }
    bool IsWin() const { return mIsWin; }
    const std::string& GetBallId() const { return mBallId; }
    LuckyEventBox* GetBox(int index) const;
    // Where box `index` sits on the board (row-major, the middle box at the origin).
    glm::vec2 BoxPosition(int index) const;

    // [SECTION] Scene fields
    ::ShopMgr* ShopMgr = nullptr;
    ::ProfileMgr* ProfileMgr = nullptr;
    Scene::Template BoxTemplate;
    Scene::Template DiamondTemplate;
    Transform* BoxContainer = nullptr;
    GameObject* KeyContainer = nullptr;
    std::array<Image*, KEY_COUNT> KeyItems{};
    Image* BestReward = nullptr;
    Image* BestRewardChecked = nullptr;
    RectTransform* DiamondTarget = nullptr;
    Text* DiamondText = nullptr;
    GameObject* ParticleWin = nullptr;
    Button* ButtonMoreKeys = nullptr;
    Button* ButtonNoThanks = nullptr;
    Button* ButtonNext = nullptr;

private:
    void MakeBoxes();
    void ShowBestReward();
    void ShowDiamond(int value);
    void Shake(LuckyEventBox& box);
    int BallIcon(std::string_view id) const;
    int BoxIndex(const LuckyEventBox& box) const;

    STATE mState = STATE::INIT;
    int mKeys = 0;
    int mOpened = 0;
    int mDiamond = 0;
    int mGrid = 300;
    std::string mBallId;
    bool mIsWin = false;
    bool mIsStarted = false;
    std::vector<LuckyEventBox*> mBoxes;
};
