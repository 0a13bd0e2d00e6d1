// BallShop — one cell of the ball shop: the ball's picture, the lock mark over a darkened ball while it is still
// to be won, and the selection mark on the ball in use. A "best" ball keeps shaking while it is locked, to tempt.
//
// Nodes: the cell "Ball_<ID>" (the button), its "Ball" (the picture), "Select" and "Lock".
#pragma once
#include <glm/glm.hpp>
#include "engine/Color.h"
#include "engine/Component.h"

class Button;
class GameObject;
class Image;
class Transform;

class BallShop : public Component {
public:
    static constexpr float SIZE = 300.0f;            // the cell's disc; the shop's pitch leaves a gap round it
    static constexpr float BEST_SHAKE_TIME = 3.0f;
    static constexpr float SHAKE_STRENGTH = 10.0f;
    static constexpr int SHAKE_VIBRATO = 10;
    static constexpr float SHAKE_RANDOMNESS = 90.0f;
    static inline const Color LOCKED_TINT{0x30 / 255.0f, 0x30 / 255.0f, 0x30 / 255.0f, 1.0f};   // "#303030"

    // Builds a cell under `parent`; the caller names it and places it.
    static BallShop* Build(Transform& parent);

    // [SECTION] Looks
    void Select();
    void UnSelect();
    void Lock();
    void Unlock();
    void Best();                                     // starts DoShake
    void SetStyle(int sprite);                       // the ball's icon
    bool IsLocked() const;
    bool IsSelected() const;
    void DoShake();

    // [SECTION] Place and motion: the shop's tweens move the cell round its home and end there.
    void SetHome(glm::vec2 position);
    glm::vec2 GetHome() const { return mHome; }
    // Stops the cell's own tweens and puts it back at home, at its normal size (a stopped shake or punch would
    // otherwise leave it where it was caught).
    void StopTweens();

    // Scene fields.
    Image* ObjectBall = nullptr;
    GameObject* ObjectSelect = nullptr;
    GameObject* ObjectLock = nullptr;
    Button* ButtonCell = nullptr;

private:
    void StopBallTweens();

    glm::vec2 mHome{0.0f};
};
