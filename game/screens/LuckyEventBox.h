// LuckyEventBox — one box of the lucky event's board: closed, or open on the diamonds or the ball it held. A box
// is closed exactly when its closed look shows; its object's name is its index "0" to "8" on the board.
//
// Names: "Close", "OpenDiamond" (its "Value" text), "OpenBall" (its "Ball" image).
#pragma once
#include "engine/Component.h"
#include "engine/Scene.h"

class Button;
class GameObject;
class Image;
class Text;

class LuckyEventBox : public Component {
public:
    static constexpr float SIZE = 250.0f;      // the box's square, a little under the board's pitch

    // The template of a box: its three looks, the button that opens it, and the component.
    static void Template(GameObject& box);

    void OnEnable() override;

    void ShowClose();                          // the closed look only
    void OpenDiamond(int value);               // "+value" in the diamond look
    void OpenBall(int sprite);                 // the ball's picture in the ball look
    bool IsClose() const;

    // Scene fields.
    GameObject* BoxClose = nullptr;
    GameObject* BoxOpenDiamond = nullptr;
    GameObject* BoxOpenBall = nullptr;
    Image* ItemBall = nullptr;
    Text* TextDiamond = nullptr;
    Button* ButtonOpen = nullptr;

private:
    void ShowLook(GameObject* look);
};
