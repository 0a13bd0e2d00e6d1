// SocialSdk — the stand-in for the social network's SDK: initialisation with its two callbacks, and the app
// activation it counts. Its screens can cover the game (a login, a share dialog); it then tells the game through
// the visibility callback, so the game can pause under them. The stand-in has no screens of its own: tests (and
// whatever opens one) cover and uncover the game with SetGameShown.
#pragma once
#include <functional>
#include <string_view>

class SocialSdk {
public:
    using InitDelegate = std::function<void()>;
    using HideDelegate = std::function<void(bool isGameShown)>;

    static bool IsInitialized();
    // Initialises and answers through `onInit` (IsInitialized then tells how it went); `onHide` hears every
    // covering and uncovering of the game from then on.
    static void Init(InitDelegate onInit, HideDelegate onHide);
    static void ActivateApp();                   // reports that the app came to the front
    static int GetActivationCount();
    // The application's id with the social network, as the build registers it.
    static std::string_view AppId();

    static void SetInitResult(bool succeeds);    // tests: how the next Init ends
    static void SetGameShown(bool shown);        // the SDK's screens uncover (true) or cover (false) the game
    static void Reset();                         // not initialised, no callbacks, no activations (tests)
};
