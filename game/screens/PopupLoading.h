// PopupLoading — the popup "Loading" that covers the wait for a rewarded video: a turning wheel with a line under
// it, and in its error state (offline, no video) its own title, a message and a close button that hides it.
//
// Names: "Loading" (the popup), "LoadingIcon", "LoadingWait", "LoadingMessage", "Close".
#pragma once
#include "engine/Component.h"

class Button;
class GameObject;
class PopupDatabase;
class Text;

class PopupLoading : public Component {
public:
    static constexpr const char* NAME = "Loading";
    static constexpr float DEGREES_PER_FRAME = 5.0f;

    static void Register(PopupDatabase& popups);

    void ShowError();          // the wheel goes, the message and the close button show
    void HideError();          // hides the popup "Loading"
    void Update() override;

    // Scene fields.
    GameObject* LoadingIcon = nullptr;
    GameObject* LoadingWait = nullptr;
    GameObject* LoadingMessage = nullptr;
    Text* TextTitle = nullptr;
    Button* ButtonClose = nullptr;
    PopupDatabase* Popups = nullptr;
};
