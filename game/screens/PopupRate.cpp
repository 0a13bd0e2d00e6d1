/*
 * Asks for a star rating and records that one was given. The builder makes five pairs of an empty
 * and a filled star, and a press on either calls SelectStar, which keeps the choice in mStar and
 * shows the filled stars up to it. Submit reads mStar: none chosen just closes the popup, any star
 * marks the profile as rated, and the top one also opens the store page.
 */
#include "game/screens/PopupRate.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/ProfileMgr.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "platform/Browser.h"

using namespace ScreenKit;

namespace {

constexpr float STAR_SIZE = 128.0f;
// The distance between star centres; it leaves a gap of 138 - 128 = 10 between neighbours.
constexpr float STAR_PITCH = 138.0f;

// Makes one star that can be pressed, x units from the middle of the parent. The caller sets the
// click listener.
Button* StarButton(Transform& parent, const std::string& name, float x, const Color& color)
{
    RectTransform* rect = Node(parent, name.c_str(), {0.5f, 0.5f}, {STAR_SIZE, STAR_SIZE}, {x, 0});
    Image* image = rect->GetGameObject().AddComponent<Image>();
    image->Shape = Image::SHAPE::SPRITE;
    image->Sprite = ICON_STAR;
    image->SetColor(color);
    return rect->GetGameObject().AddComponent<Button>();
}

} // namespace

void PopupRate::Register(PopupDatabase& popups, ::ProfileMgr* profile)
{
    PopupDatabase* database = &popups;
    popups.Register(std::string(NAME), [database, profile](Popup& popup, RectTransform& content) {
        RectTransform* panel = PopupPanel(content.GetTransform(), {860, 860}, "RATE US");
        SignDisc(panel->GetTransform(), ICON_STAR, 160, 92, {0, -200}, GOLD_TOP, GOLD_BOTTOM);
        RectTransform* body = Node(panel->GetTransform(), "Body", {0.5f, 0.5f}, {700, 170}, {0, 40});
        Text* text = Label(body->GetTransform(), "Enjoying the music? Tap the stars to tell us how we're doing.", 44, INK);
        text->Wrap = true;
        text->LineSpacing = 1.25f;

        auto* component = popup.GetGameObject().AddComponent<PopupRate>();
        component->Popups = database;
        component->ProfileMgr = profile;
        RectTransform* stars = Node(panel->GetTransform(), "Stars", {0.5f, 0.5f}, {STAR_PITCH * STAR_COUNT, STAR_SIZE}, {0, -120});
        for (int i = 0; i < STAR_COUNT; ++i) {
            // Centres the row on its parent: with five stars the middle index is 2, so star 0 sits
            // at -276, star 2 at 0 and star 4 at 276.
            const float x = (i - (STAR_COUNT - 1) * 0.5f) * STAR_PITCH;
            const size_t k = static_cast<size_t>(i);
            // The filled star is drawn over the empty one: either takes the press.
            component->ButtonStarBg[k] = StarButton(stars->GetTransform(), "StarBg_" + std::to_string(i), x, STAR_OFF);
            component->ButtonStarFg[k] = StarButton(stars->GetTransform(), "StarFg_" + std::to_string(i), x, STAR_ON);
            // The index is captured by value, so each listener keeps its own star after the loop
            // has moved on.
            for (Button* star : {component->ButtonStarBg[k], component->ButtonStarFg[k]})
                star->AddClickListener([component, i] { component->SelectStar(i); });
        }
        component->ButtonSubmit = Pill(panel->GetTransform(), "Submit", {0.5f, 0.0f}, {420, 150}, {0, 120}, GREEN_TOP,
                                       GREEN_BOTTOM, "");
        component->SubmitText = Label(component->ButtonSubmit->GetTransform(), "NOT NOW", 56, Color::White());
        component->SubmitText->ShadowColor = Hex(0x000000, 0.25f);
        component->SubmitText->ShadowOffset = {0, -4};
        component->ButtonSubmit->KeyFocusFirst = true;
        component->ButtonSubmit->AddClickListener([component] { component->Submit(); });
        // mStar is still -1 here, so this hides the filled stars and leaves the "NOT NOW" label
        // alone.
        component->SelectStar(component->mStar);
    });
}

void PopupRate::SelectStar(int index)
{
    // Clamps to -1 to 4, so -3 counts as no star and 7 as the fifth. Submit relies on this range.
    mStar = index < -1 ? -1 : (index >= STAR_COUNT ? STAR_COUNT - 1 : index);
    // The choice fills every star up to it: index 2 shows stars 0, 1 and 2 and hides 3 and 4.
    for (int i = 0; i < STAR_COUNT; ++i)
        if (Button* star = ButtonStarFg[static_cast<size_t>(i)]) star->GetGameObject().SetActive(i <= mStar);
    // The button reads as a submit once there is something to submit.
    if (mStar >= 0 && SubmitText) SubmitText->SetText(SUBMIT_LABEL);
}

void PopupRate::Submit()
{
    if (mStar >= 0) {
        if (ProfileMgr) ProfileMgr->SetIsAlreadyRate(true);
        // mStar counts from zero, so five stars is index 4.
        if (mStar == STAR_COUNT - 1) {
            if (AndroidStoreLink.empty()) Log::Warning("PopupRate: no store page is set; nothing to open");
            else Browser::OpenUrl(AndroidStoreLink);
        }
    }
    if (Popups) Popups->Hide(NAME);
}
