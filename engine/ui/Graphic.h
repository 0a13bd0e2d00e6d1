// Graphic — what a UI node draws and where the pointer can hit it: colour, a tint that buttons own (so a pressed
// look never overwrites the colour the game set), and whether it is a raycast target.
#pragma once
#include "engine/Color.h"
#include "engine/Component.h"

class RectTransform;
class UiDrawList;

class Graphic : public Component {
public:
    // Scene fields.
    Color Tint = Color::White();         // what the node's colour is multiplied by (buttons, toggles)
    bool RaycastTarget = true;           // hit by the pointer, so it blocks what lies under it

    Color GetColor() const { return mColor; }
    void SetColor(const Color& color) { mColor = color; }
    void SetAlpha(float alpha) { mColor.a = alpha; }

    // The colour drawn: colour × tint × the canvas groups' alpha.
    Color Drawn(float alpha) const
    {
        return {mColor.r * Tint.r, mColor.g * Tint.g, mColor.b * Tint.b, mColor.a * Tint.a * alpha};
    }

    // Adds this graphic's primitives; `scale` is pixels per canvas unit.
    virtual void Emit(const RectTransform& rect, float alpha, float scale, UiDrawList& out) const = 0;

private:
    Color mColor = Color::White();
};
