/*
 * Draws the full-screen ad card and the banner strip that the mediation SDK controls. Build
 * creates both hidden on one canvas and turns presses into SDK calls. Present resets the card and
 * shows it; Update then copies the SDK's playback into the bar, countdown and hint, and swaps the
 * countdown for the close button once the SDK allows closing. The card never ends an ad itself: it
 * waits for Dismiss. Card and banner take their songs from one shared rotation, so each moves the
 * other's turn on.
 */
#include "game/screens/HouseAd.h"

#include <cctype>
#include <cmath>
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/data/SongMgr.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "platform/ads/MediationSdk.h"

using namespace ScreenKit;

namespace {

constexpr const char* GAME_NAME = "TUMBLEROO";
constexpr float BANNER_WIDTH = 1080.0f;             // the screen's width, whatever size the SDK was asked for
constexpr float BANNER_HEIGHT = 150.0f;

std::string Upper(std::string text)
{
    // The cast matters: toupper is undefined for negative values, which the bytes of non-ASCII
    // letters are where char is signed.
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

Image* Disc(Transform& parent, const char* name, float diameter, glm::vec2 position, const Color& top, const Color& bottom)
{
    RectTransform* rect = Node(parent, name, {0.5f, 0.5f}, {diameter, diameter}, position);
    Image* image = rect->GetGameObject().AddComponent<Image>();
    image->Shape = Image::SHAPE::CIRCLE;
    image->SetColor(top);
    // Equal colours mean a flat disc. The grooves use this with a fully transparent colour, so
    // only their outline shows.
    image->HasGradient = !(top == bottom);
    image->GradientBottom = bottom;
    image->RaycastTarget = false;
    return image;
}

// A record: a dark disc with two light grooves and a gold label holding the play sign.
void Record(Transform& parent, glm::vec2 position)
{
    Image* disc = Disc(parent, "Record", 660.0f, position, Hex(0x2B1A5E), Hex(0x12052E));
    disc->DropShadow = {SHADOW, {0.0f, -18.0f}, 40.0f, 0.0f};
    Transform& d = disc->GetTransform();
    // Both diameters lie between the label's 300 and the record's 660, so the rings stay on the
    // visible dark part.
    for (float groove : {560.0f, 450.0f}) {
        Image* ring = Disc(d, "Groove", groove, {0.0f, 0.0f}, Hex(0xFFFFFF, 0.0f), Hex(0xFFFFFF, 0.0f));
        ring->OutlineWidth = 4.0f;
        ring->OutlineColor = Hex(0xFFFFFF, 0.12f);
    }
    Image* label = Disc(d, "Label", 300.0f, {0.0f, 0.0f}, GOLD_TOP, GOLD_BOTTOM);
    label->OutlineWidth = 8.0f;
    label->OutlineColor = Hex(0xFFFFFF, 0.6f);
    // Moved 12 units right because a right-pointing triangle carries most of its area left of its
    // box's middle.
    Icon(label->GetTransform(), ICON_PLAY, {0.5f, 0.5f}, {130.0f, 130.0f}, {12.0f, 0.0f}, Color::White());
}

} // namespace

HouseAd* HouseAd::Build(Scene& scene, ::SongMgr* songs, MediationSdk* sdk)
{
    Canvas* canvas = Canvas::Create(scene, "AdCanvas", SORT_ORDER);
    HouseAd* ad = canvas->GetGameObject().AddComponent<HouseAd>();
    ad->SongMgr = songs;
    // The button listeners read ad->Sdk at the time of the press, so it must not be null; the
    // fallback to the shared SDK sees to that.
    ad->Sdk = sdk ? sdk : &MediationSdk::Shared();
    Transform& root = canvas->GetTransform();

    RectTransform* viewRect = Canvas::CreateNode(std::string(NAME), root);
    viewRect->Stretch();
    GameObject& viewObject = viewRect->GetGameObject();
    // The leading colons are needed: inside the class, the member called View hides the type of
    // the same name.
    viewObject.AddComponent<::View>();
    ad->View = &viewObject;
    Transform& v = viewRect->GetTransform();

    // The whole screen, so nothing beneath takes a press while the ad runs.
    Image* backdrop = Panel(*viewRect, SKY_TOP, SKY_BOTTOM, 0.0f, false);
    backdrop->CornerRadius = 0.0f;

    RectTransform* tag = Node(v, "Tag", {0.0f, 1.0f}, {200.0f, 80.0f}, {150.0f, -100.0f});
    Panel(*tag, DIM, DIM, 40.0f, false)->RaycastTarget = false;
    Label(tag->GetTransform(), "AD", 44.0f, Color::White());

    RectTransform* countdown = Node(v, "Countdown", {1.0f, 1.0f}, {120.0f, 120.0f}, {-110.0f, -110.0f});
    Image* ring = countdown->GetGameObject().AddComponent<Image>();
    ring->Shape = Image::SHAPE::CIRCLE;
    ring->SetColor(DIM);
    ring->OutlineWidth = 6.0f;
    ring->OutlineColor = Hex(0xFFFFFF, 0.7f);
    ring->RaycastTarget = false;
    ad->Countdown = &countdown->GetGameObject();
    // The "5" is a placeholder; Update writes the real number on the first frame with playback.
    ad->TextCountdown = Label(countdown->GetTransform(), "5", 56.0f, Color::White());
    // Sits on the same spot as the countdown, so only one of the two may be active at a time.
    ad->ButtonClose = CloseButton(v, {1.0f, 1.0f}, {-110.0f, -110.0f});
    ad->ButtonClose->GetGameObject().SetActive(false);
    ad->ButtonClose->AddClickListener([ad] { ad->Sdk->CloseAd(); });

    RectTransform* title = Node(v, "Title", {0.5f, 1.0f}, {1000.0f, 140.0f}, {0.0f, -300.0f});
    Text* titleText = Label(title->GetTransform(), GAME_NAME, 120.0f, Color::White());
    titleText->ShadowColor = SHADOW;
    titleText->ShadowOffset = {0.0f, -8.0f};
    RectTransform* kind = Node(v, "Kind", {0.5f, 1.0f}, {1000.0f, 80.0f}, {0.0f, -420.0f});
    ad->TextKind = Label(kind->GetTransform(), "", 46.0f, Hex(0xFFFFFF, 0.85f));

    Record(v, {0.0f, 90.0f});

    RectTransform* song = Node(v, "SongName", {0.5f, 0.5f}, {960.0f, 220.0f}, {0.0f, -350.0f});
    ad->TextSong = Label(song->GetTransform(), "", 88.0f, Color::White());
    ad->TextSong->Wrap = true;
    ad->TextSong->ShadowColor = SHADOW;
    ad->TextSong->ShadowOffset = {0.0f, -6.0f};

    // How far the ad has run: a gold fill on a translucent track.
    RectTransform* progress = Node(v, "Progress", {0.5f, 0.0f}, {800.0f, 28.0f}, {0.0f, 470.0f});
    Panel(*progress, DIM, DIM, 14.0f, false)->RaycastTarget = false;
    RectTransform* fillRect = Canvas::CreateNode("Fill", progress->GetTransform());
    fillRect->Stretch();
    ad->Progress = Panel(*fillRect, GOLD_TOP, GOLD_BOTTOM, 14.0f, false);
    // The image always spans the whole track; SetFillAmount decides how much of it is drawn, from
    // 0 to 1.
    ad->Progress->Fill = Image::FILL::HORIZONTAL;
    ad->Progress->RaycastTarget = false;
    RectTransform* hint = Node(v, "Hint", {0.5f, 0.0f}, {1000.0f, 80.0f}, {0.0f, 390.0f});
    ad->TextHint = Label(hint->GetTransform(), "", 44.0f, Color::White());

    ad->ButtonPlay = Pill(v, "Play", {0.5f, 0.0f}, {640.0f, 160.0f}, {0.0f, 170.0f}, GREEN_TOP, GREEN_BOTTOM, "PLAY NOW", 64.0f);
    ad->ButtonPlay->AddClickListener([ad] { ad->Sdk->ClickAd(); });
    viewObject.SetActive(false);

    // The banner: outside the view, so it stays while no full-screen ad runs.
    RectTransform* banner = Node(root, "Banner", {0.5f, 0.0f}, {BANNER_WIDTH, BANNER_HEIGHT}, {0.0f, 0.5f * BANNER_HEIGHT});
    Image* strip = Panel(*banner, SKY_TOP, Hex(0x3A22A8), 0.0f, false);
    strip->CornerRadius = 0.0f;
    Button* bannerButton = banner->GetGameObject().AddComponent<Button>();
    bannerButton->AddClickListener([ad] { ad->Sdk->ClickBanner(); });
    Icon(banner->GetTransform(), ICON_NOTE, {0.0f, 0.5f}, {80.0f, 80.0f}, {50.0f, 0.0f}, GOLD_TOP);
    ad->TextBanner = Label(banner->GetTransform(), "", 40.0f, Color::White(), Text::ALIGN::LEFT, 0.0f);
    ad->TextBanner->GetComponent<RectTransform>()->Stretch(0.0f);
    // Starts the text at 15% of the strip, 162 of its 1080 units. The note icon, 80 wide and
    // centred at 50, ends at 90 and stays clear of it.
    ad->TextBanner->GetComponent<RectTransform>()->SetAnchors({0.15f, 0.0f}, {1.0f, 1.0f});
    ad->Banner = &banner->GetGameObject();
    ad->Banner->SetActive(false);
    return ad;
}

// [SECTION] IAdPresenter

void HouseAd::Present(AdFormat format)
{
    // Chosen once per ad and kept, so GetSongName answers the song on the card until the next
    // Present.
    mSongName = NextSongName();
    TextSong->SetText(mSongName.empty() ? std::string(GAME_NAME) : Upper(mSongName));
    TextKind->SetText(format == AdFormat::REWARDED_VIDEO ? "NEW SONG  -  WATCH FOR YOUR REWARD" : "NEW SONG  -  PLAY IT NOW");
    TextHint->SetText("");
    // Forgets the last ad's count. Without this, a new ad starting at the same number would keep
    // an empty hint until the next second.
    mShownSeconds = -1;
    Progress->SetFillAmount(0.0f);
    // Undoes the swap the previous ad may have left behind, with the countdown hidden and the
    // close button showing.
    Countdown->SetActive(true);
    ButtonClose->GetGameObject().SetActive(false);
    ::View::ShowObject(*View);
}

void HouseAd::Dismiss() { ::View::HideObject(*View); }

void HouseAd::ShowBanner(const BannerRequest& banner)
{
    const std::string song = NextSongName();
    TextBanner->SetText(song.empty() ? std::string("PLAY ") + GAME_NAME : "PLAY " + Upper(song) + " ON " + GAME_NAME);
    RectTransform* rect = Banner->GetComponent<RectTransform>();
    const bool top = banner.place == BannerPlace::TOP;
    // The position is the strip's centre, so half its height keeps it on the screen: 75 below the
    // top edge or 75 above the bottom one. Both cases set the anchor, as the last banner may have
    // been at the other edge.
    rect->Place({0.5f, top ? 1.0f : 0.0f}, {BANNER_WIDTH, BANNER_HEIGHT}, {0.0f, (top ? -0.5f : 0.5f) * BANNER_HEIGHT});
    Banner->SetActive(true);
}

void HouseAd::HideBanner() { Banner->SetActive(false); }

// [SECTION] Frames

void HouseAd::Update()
{
    // The component sits on the canvas, not on the view, so it is still updated while the card is
    // hidden and has to check for that itself.
    if (!Sdk || !View->IsActiveInHierarchy()) return;
    const std::optional<MediationSdk::Playback>& playback = Sdk->GetPlayback();
    if (!playback) return;
    // An ad without a length counts as fully run, which also avoids dividing by zero.
    const float progress = playback->length > 0.0 ? static_cast<float>(playback->elapsed / playback->length) : 1.0f;
    Progress->SetFillAmount(progress);
    if (Sdk->CanClose()) {
        // The close button's own state marks the swap as done, so the lines below run once per ad.
        if (ButtonClose->GetGameObject().IsActiveSelf()) return;
        Countdown->SetActive(false);
        ButtonClose->GetGameObject().SetActive(true);
        TextHint->SetText(playback->format == AdFormat::REWARDED_VIDEO ? "REWARD EARNED!" : "");
        return;
    }
    // Rounds up, so 4.2 seconds left reads 5 and the last second reads 1; 0 appears only when no
    // time is left.
    const int seconds = static_cast<int>(std::ceil(playback->Remaining()));
    if (seconds == mShownSeconds) return;
    mShownSeconds = seconds;
    TextCountdown->SetText(std::to_string(seconds));
    const bool video = playback->format == AdFormat::REWARDED_VIDEO;
    TextHint->SetText((video ? "REWARD IN " : "CLOSE IN ") + std::to_string(seconds) + " S");
}

void HouseAd::OnDestroy()
{
    // Takes this object out of the SDK, which would otherwise go on calling a destroyed presenter.
    if (Sdk) Sdk->SetPresenter(nullptr);
}

bool HouseAd::IsPresented() const { return View && ::View::IsObjectShown(*View); }

std::string HouseAd::NextSongName()
{
    const SongInfoListPtr songs = SongMgr ? SongMgr->GetSongs() : nullptr;
    if (!songs || songs->empty()) return {};
    // At most one full round, so a list without a single usable name still ends the loop.
    for (size_t tries = 0; tries < songs->size(); ++tries) {
        // The counter only grows and the remainder wraps it: with 3 songs, a counter of 4 gives
        // index 1 and the next call starts at 5. A skipped entry uses up its turn too.
        const SongInfoPtr& song = (*songs)[mNextSong++ % songs->size()];
        if (song && !song->Name.empty()) return song->Name;
    }
    // Callers take an empty name as a sign to show the game's name alone.
    return {};
}
