// ScreenKit — the screens' one palette and building blocks (nodes, panels, labels, icons, diamonds, pill and round
// buttons, popup panels), so every view is built from the same few pieces and looks like one game.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <glm/glm.hpp>
#include "engine/Color.h"
#include "engine/ui/Text.h"

class Button;
class GameObject;
class Image;
class ShopMgr;
class Slider;
class Toggle;
class RectTransform;
class ShopMgr;
class Transform;

namespace ScreenKit {

// [SECTION] Palette: the sky's violets and roses, warm accents for rewards.
Color Hex(uint32_t rgb, float alpha = 1.0f);

inline const Color INK = Hex(0x2B1A5E);              // text on light panels
inline const Color INK_SOFT = Hex(0x8A7FB0);         // secondary text on light panels
inline const Color SKY_TOP = Hex(0x5A3CD8);
inline const Color SKY_BOTTOM = Hex(0xFF82B2);
inline const Color GREEN_TOP = Hex(0x5BE38F), GREEN_BOTTOM = Hex(0x1DB462);     // play, resume, accept
inline const Color GOLD_TOP = Hex(0xFFD65A), GOLD_BOTTOM = Hex(0xFF9A1F);       // rewards, stars, ribbons
inline const Color PINK_TOP = Hex(0xFF7AA8), PINK_BOTTOM = Hex(0xE8467E);       // prices, give up, shop
inline const Color CORAL_TOP = Hex(0xFF5C7A), CORAL_BOTTOM = Hex(0xE23A5E);     // close, warnings
inline const Color CYAN = Hex(0x3FDCFF);             // diamonds
inline const Color STAR_ON = Hex(0xFFC53D);
inline const Color STAR_OFF = Hex(0xD9D2EF);
inline const Color DIM = Hex(0x2B1A5E, 0.35f);       // translucent bars and tracks over the sky
inline const Color SHADOW = Hex(0x1E0B4A, 0.35f);

// [SECTION] Building blocks. Sizes and positions are units of the 1080 x 1920 reference canvas.

// A node anchored at `anchor` of its parent (pivot alike), `size` units, offset by `position`.
RectTransform* Node(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0, 0});
// A full-screen view named `name` on the canvas, painted with the sky's gradient: the node of a screen.
GameObject& SkyView(const std::string& name, Transform& canvasRoot);
// A rounded panel on `rect`: a top-to-bottom gradient (one colour when both are equal), a soft drop shadow.
Image* Panel(RectTransform& rect, const Color& top, const Color& bottom, float radius, bool shadow);
// A text filling its parent, less `inset` on each side.
Text* Label(Transform& parent, const std::string& value, float size, const Color& color,
            Text::ALIGN align = Text::ALIGN::CENTER, float inset = 0.0f);
// A tinted icon (Icons.h) that takes no presses.
Image* Icon(Transform& parent, int icon, glm::vec2 anchor, glm::vec2 size, glm::vec2 position, const Color& color);
// The diamond: a cyan rounded square turned by 45 degrees with a light rim.
Image* Diamond(Transform& parent, glm::vec2 anchor, float size, glm::vec2 position);
// A pill button with a gradient, a light rim, a shadow and an optional white label.
Button* Pill(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
             const Color& top, const Color& bottom, const std::string& label, float textSize = 52.0f);
// A round button (a disc with a rim and a shadow); its icon or label is the caller's.
Button* RoundButton(Transform& parent, const char* name, glm::vec2 anchor, float diameter, glm::vec2 position,
                    const Color& top, const Color& bottom);
// The coral round close button with a white cross.
Button* CloseButton(Transform& parent, glm::vec2 anchor, glm::vec2 position);
// A slider: a translucent pill track with a gold fill and a white knob. The node (`size`, at least a finger
// tall) takes the presses; the track is drawn thin across its middle.
Slider* SliderBar(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position);
// An on/off switch: green with its knob on the right when on, a soft lilac with the knob on the left when off.
Toggle* Switch(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position);
// A popup's sign: a disc with a top-to-bottom gradient and a soft shadow, a white icon on it, anchored at the
// top centre of `parent`; answers the sign's node.
RectTransform* SignDisc(Transform& parent, int icon, float diameter, float iconSize, glm::vec2 position,
                        const Color& top, const Color& bottom);
// A popup's white panel with a gold ribbon holding `title`; answers the panel (children go on it).
RectTransform* PopupPanel(Transform& parent, glm::vec2 size, const std::string& title);
// The ball icon (ICON_BALL + style) of a ball picture named by the catalogue (ShopMgr::BallSprites): the look of
// the ball at that picture's position; style 0 when the picture or the shop is unknown.
int BallIcon(const ShopMgr* shop, std::string_view ballSprite);

} // namespace ScreenKit
