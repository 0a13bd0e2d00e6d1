// SocialSdkMgr — starts the social network's SDK when its object is created (or reports the app's activation
// when the SDK is up already). While the SDK's screens cover the game, the game is paused: time scale 0, and 1
// again when the game shows.
#pragma once
#include "engine/Component.h"

class SocialSdkMgr : public Component {
public:
    void Awake() override;

    static void OnInitComplete();
    static void OnHideUnity(bool isGameShown);
};
