// ExitPrompt — the main menu's "leave the game?" sheet. The session only keeps the flag the back key flips on the
// main menu; this sheet follows it: shown while the flag is set, gone when it clears. "Quit" ends the game,
// "Stay" clears the flag.
//
// Names: "MainMenu/ExitPrompt", "MainMenu/Quit", "MainMenu/Stay".
#pragma once
#include "engine/Component.h"

class Button;
class CanvasGroup;
class Transform;

class ExitPrompt : public Component {
public:
    // Builds the sheet under the main menu's view (hidden); answers its component.
    static ExitPrompt* Build(Transform& menuRoot);

    void LateUpdate() override;
    bool IsShown() const { return mShown; }

    // Scene fields.
    GameObject* Sheet = nullptr;
    CanvasGroup* SheetGroup = nullptr;
    Button* ButtonQuit = nullptr;
    Button* ButtonStay = nullptr;

private:
    void Show(bool show);
    bool mShown = false;
};
