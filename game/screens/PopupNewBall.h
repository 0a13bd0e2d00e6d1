// PopupNewBall — the popup "NewBall" after the lucky event has given a ball: the ball, now the one in use, and an
// OK that rolls straight into the next song with it.
//
// Names: "NewBall/Ok".
#pragma once
#include <string_view>
#include "engine/Component.h"
#include "game/data/ShopMgr.h"

class Button;
class Image;
class PopupDatabase;

class PopupNewBall : public Component {
public:
    static constexpr std::string_view NAME = "NewBall";
    static constexpr const char* LOCATION = "New Ball";

    static void Register(PopupDatabase& popups);

    void SetBall(const BallSprite& sprite);
    void OnOk();

    // Scene fields.
    Image* ImageBall = nullptr;
    Button* ButtonOk = nullptr;
    PopupDatabase* Popups = nullptr;
    ::ShopMgr* ShopMgr = nullptr;              // else the session controller's
};
