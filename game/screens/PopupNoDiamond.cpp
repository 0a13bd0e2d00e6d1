/*
 * Offers a rewarded video for a song the player cannot pay for. The builder given to the database
 * makes the popup with a general message; SetInfo then names the song and stores it with the
 * location, and OnUnlock passes both on to the session's video request. SetInfo therefore has to
 * run before the player can press the unlock button.
 */
#include "game/screens/PopupNoDiamond.h"

#include <cctype>
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "game/session/GameMgr.h"

using namespace ScreenKit;

void PopupNoDiamond::Register(PopupDatabase& popups)
{
    PopupDatabase* database = &popups;
    popups.Register(std::string(NAME), [database](Popup& popup, RectTransform& content) {
        RectTransform* panel = PopupPanel(content.GetTransform(), {860, 900}, "NOT ENOUGH");
        Transform& p = panel->GetTransform();
        // The diamond the player is short of, on a pale disc.
        RectTransform* sign = Node(p, "Sign", {0.5f, 1.0f}, {200, 200}, {0, -240});
        Image* disc = sign->GetGameObject().AddComponent<Image>();
        disc->Shape = Image::SHAPE::CIRCLE;
        disc->SetColor(Hex(0xE4F9FF));
        disc->HasGradient = true;
        disc->GradientBottom = Hex(0xBFEFFF);
        disc->RaycastTarget = false;
        Diamond(sign->GetTransform(), {0.5f, 0.5f}, 92, {0, 0});

        auto* component = popup.GetGameObject().AddComponent<PopupNoDiamond>();
        component->Popups = database;
        RectTransform* body = Node(p, "Body", {0.5f, 1.0f}, {760, 170}, {0, -460});
        // This general wording stays on show if SetInfo gets a null song.
        component->TextMessage = Label(body->GetTransform(), "Too few diamonds for this song. Watch a video to play it!", 42, INK);
        component->TextMessage->Wrap = true;
        component->TextMessage->LineSpacing = 1.25f;
        component->ButtonUnlock = Pill(p, "Unlock", {0.5f, 0.0f}, {560, 150}, {0, 270}, GREEN_TOP, GREEN_BOTTOM, "");
        // The icon is 84 wide and centred 90 from the left edge, so it covers 48 to 132; the label
        // is moved 44 to the right to balance it.
        Icon(component->ButtonUnlock->GetTransform(), ICON_VIDEO, {0.0f, 0.5f}, {84, 84}, {90, 0}, Color::White());
        Text* label = Label(component->ButtonUnlock->GetTransform(), "UNLOCK", 60, Color::White());
        label->GetComponent<RectTransform>()->SetAnchoredPosition({44, 0});
        label->ShadowColor = Hex(0x000000, 0.25f);
        label->ShadowOffset = {0, -4};
        component->ButtonBack = Pill(p, "Back", {0.5f, 0.0f}, {360, 110}, {0, 110}, Hex(0xB9AEDB), Hex(0x9A8CC8),
                                     "BACK", 42);
        component->ButtonUnlock->KeyFocusFirst = true;
        component->ButtonUnlock->AddClickListener([component] { component->OnUnlock(); });
        component->ButtonBack->AddClickListener([component] { component->OnBack(); });
    });
}

void PopupNoDiamond::SetInfo(const SongInfoPtr& songInfo, std::string_view location)
{
    // Stored before the early return below, so OnUnlock passes on the latest values even when the
    // message cannot be changed. mLocation is a copy, so the caller's text need not live on.
    mSongInfo = songInfo;
    mLocation = location;
    if (!TextMessage || !songInfo) return;
    std::string name = songInfo->Name;
    // toupper is undefined for negative values, and char may be signed, so each byte goes through
    // unsigned char first. "Moon" becomes "MOON".
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    TextMessage->SetText("Too few diamonds for " + name + ". Watch a video to play it!");
}

void PopupNoDiamond::OnUnlock()
{
    if (Popups) Popups->Hide(NAME);
    // Both members are read after the hide, so this relies on the component still being alive once
    // its popup is hidden.
    GameMgr::Instance()->ShowRewardVideoForUnlock(mSongInfo, mLocation);
}

void PopupNoDiamond::OnBack()
{
    if (Popups) Popups->Hide(NAME);
}
