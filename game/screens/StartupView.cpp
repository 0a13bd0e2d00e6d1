/*
 * Draws the start-up picture and wraps it in a full-size view. BuildPicture fills a given root
 * with the sky first, then the pale disc, the ball, the two lines of text and the wheel. Build
 * makes such a root under the canvas, adds the View, paints the picture and adds Init last, which
 * is the component the caller gets back.
 */
#include "game/screens/StartupView.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/config/Init.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/ScreenReport.h"
#include "game/screens/Spinner.h"

namespace SK = ScreenKit;

void StartupView::BuildPicture(RectTransform& root)
{
    SK::Panel(root, SK::SKY_TOP, SK::SKY_BOTTOM, 0.0f, false);

    // A glowing disc behind the title, like the ball's light on the road.
    RectTransform* glow = SK::Node(root.GetTransform(), "Glow", {0.5f, 0.62f}, {620.0f, 620.0f});
    Image* disc = glow->GetGameObject().AddComponent<Image>();
    disc->Shape = Image::SHAPE::CIRCLE;
    disc->SetColor(SK::Hex(0xFFFFFF, 0.16f));
    disc->RaycastTarget = false;
    // Shares the disc's anchor, so the 260 ball sits centred in the 620 glow and leaves a ring 180
    // wide.
    RectTransform* ball = SK::Node(root.GetTransform(), "Ball", {0.5f, 0.62f}, {260.0f, 260.0f});
    Image* ballImage = ball->GetGameObject().AddComponent<Image>();
    ballImage->Shape = Image::SHAPE::CIRCLE;
    ballImage->SetColor(SK::GOLD_TOP);
    ballImage->HasGradient = true;
    ballImage->GradientBottom = SK::GOLD_BOTTOM;
    ballImage->DropShadow = {SK::SHADOW, {0.0f, -16.0f}, 30.0f, 0.0f};
    ballImage->RaycastTarget = false;

    RectTransform* title = SK::Node(root.GetTransform(), "Title", {0.5f, 0.42f}, {1000.0f, 180.0f});
    Text* titleText = SK::Label(title->GetTransform(), "Tumbleroo", 150.0f, Color::White());
    titleText->ShadowColor = SK::SHADOW;
    titleText->ShadowOffset = {0.0f, -8.0f};
    // Anchored at the title's own point and shifted by a fixed 130, so the two lines keep their
    // distance at any canvas height.
    RectTransform* tagline = SK::Node(root.GetTransform(), "Tagline", {0.5f, 0.42f}, {1000.0f, 80.0f}, {0.0f, -130.0f});
    SK::Label(tagline->GetTransform(), "Roll to the beat", 54.0f, SK::Hex(0xFFFFFF, 0.85f));
    Spinner::Build(root.GetTransform(), {0.5f, 0.0f}, 110.0f, {0.0f, 260.0f});
}

Init* StartupView::Build(Transform& canvasRoot)
{
    RectTransform* root = Canvas::CreateNode("Init", canvasRoot);
    root->Stretch();
    GameObject& view = root->GetGameObject();
    view.AddComponent<View>();
    BuildPicture(*root);

    Init* init = view.AddComponent<Init>();
    return init;
}
