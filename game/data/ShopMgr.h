// ShopMgr — the ball skins: the packaged ball list with each ball's lock state, and the picture and object
// template of each ball. After start-up its list is the profile's ShopBalls, so unlocks change it in place.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "engine/Component.h"
#include "engine/Scene.h"
#include "game/data/BallShopInfo.h"

// The name of a ball's picture in the UI's sprite set: the shop cell and the HUD's life icons draw it.
using BallSprite = std::string;

class ShopMgr : public Component {
public:
    static constexpr std::string_view RESOURCE_NAME = "BallShop";
    static constexpr std::string_view DEFAULT_BALL_ID = "normal";

    // Reads the packaged "BallShop" text into a new list, keeps it as the current list and returns it. The text
    // ships with the game; when it is missing or unreadable (or holds no ball) the error is logged and the list
    // holds the one ball "normal", so the game still starts.
    BallShopInfoListPtr LoadBall();
    // Whether the last LoadBall made the one-ball stand-in because the packaged list could not be read.
    bool IsStandIn() const { return mIsStandIn; }
    void SetBall(int index, const BallShopInfo& ball);      // copies the lock state only
    const BallShopInfoListPtr& GetBalls() const { return mBallShop; }   // null until LoadBall

    // Lookups by ID fall back to the first ball when no ball has that ID.
    int GetBallIndexById(std::string_view id) const;
    BallShopInfoPtr GetBall(std::string_view id) const;                 // null only while there is no ball
    BallSprite GetBallSprite(std::string_view id) const;                // empty when the scene gave no picture
    const Scene::Template* GetBallTemplate(std::string_view id) const;  // null when the scene gave none for its Style
    const Scene::Template& GetBallDiamondTemplate() const { return BallDiamondTemplate; }
    // The number of balls still locked: the gift of a won run and the shop's gift hint are gated on it.
    int GetLockedBall() const;
    // A locked ball's ID drawn uniformly; the first ball's ID when none is locked.
    std::string GetRandomUnlockBallId() const;

    // Scene fields.
    std::vector<BallSprite> BallSprites;                 // by position in the ball list
    std::vector<Scene::Template> BallTemplates;          // by Style
    Scene::Template BallDiamondTemplate;

private:
    BallShopInfoListPtr mBallShop;
    bool mIsStandIn = false;
};
