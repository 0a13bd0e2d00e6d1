// ui_gallery — every UI component on one sample screen (a song list, HUD pieces, pill buttons, a popup over a
// dimmed menu), drawn headless through the offscreen window and written as PNGs at phone size and at the full
// 1080 x 1920 reference: ui_gallery <output folder> [--menu]. With --main-menu it draws the real main menu
// instead, built by its own builder over the shipped catalogue (resources/Songs.json); the screen modes build the
// game's real HUD and result views with sample values: --hud, --tutorial, --pause, --continue, --result,
// --result3; over the real main menu the popups --challenge, --loading and --loading_error; the house ad the
// ad stand-in shows: --house-ad-video (a rewarded video part way), --house-ad-watched (its end, with the close
// button), --house-ad-interstitial, --house-ad-banner; and the ball shop's screens: --shop (a gift waiting),
// --gift (the bar filling), --gift-complete, --gift-ball (the won ball), --new-ball (each writes
// ui_gallery_<mode>_<size>.png).
#include <cmath>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>
#include <epoxy/gl.h>
#include "app/AppFonts.h"
#include "app/platform/Window.h"
#include "app/render/Font.h"
#include "app/render/Screenshot.h"
#include "app/render/UiIcons.h"
#include "app/render/UiRenderer.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/SettingsStore.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"
#include "game/screens/HouseAd.h"
#include "game/screens/Icons.h"
#include "game/screens/Ingame.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PopupGiveUp.h"
#include "game/screens/PopupLoading.h"
#include "game/screens/PopupNewBall.h"
#include "game/screens/Reward.h"
#include "game/screens/Shop.h"
#include "game/screens/PopupTutorial.h"
#include "game/session/ChallengeMgr.h"
#include "game/session/PopupChallenge.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/SelectSong.h"
#include "game/screens/YouLose.h"
#include "game/screens/YouWin.h"
#include "game/session/GameMgr.h"
#include "platform/ads/MediationSdk.h"

namespace {

using namespace ScreenKit;

// The gallery's pills carry no names: only the screens' buttons are found by name.
Button* Pill(Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 position, const Color& top,
             const Color& bottom, const std::string& label, float textSize = 52.0f)
{
    return ScreenKit::Pill(parent, "Pill", anchor, size, position, top, bottom, label, textSize);
}

// [SECTION] The sample screen

const char* SONGS[][2] = {
    {"Meadow Jig", "Folk Band"},       {"Pixel Rush", "Chip Crew"},     {"Night Drive", "Neon Lane"},
    {"Sunny Steps", "The Porches"},    {"Thunder Road Trip", "Big Sky"}, {"Coral Waltz", "Sea Strings"},
    {"Rocket Hop", "Space Kids"},      {"Lullaby Loop", "Soft Hands"},   {"Desert Wind", "Dune Duo"},
    {"Candy Parade", "Sugar Beats"},   {"Glacier Glide", "Frost"},       {"Jungle Drums", "Wild Ones"},
    {"Moonlight Sonata Remix", "Classic Club"}, {"Bubble Pop", "Fizz"},  {"City Lights", "Metro"},
    {"Autumn Leaves", "Amber"},        {"Star Runner", "Comet"},        {"Rainy Day", "Cloud Nine"},
    {"Festival Fire", "Brass Band"},   {"Last Dance", "The Finale"},
};

// Fills one row from its index alone, so every run draws the same list: row 0 wears the NEW tag,
// row 2 has the imported look, and rows 4, 9, 12, 15 and 18 are locked. The index must stay below
// 20, the number of entries in SONGS.
void BuildCell(Transform& content, int index)
{
    RectTransform* cell = Canvas::CreateNode("Cell", content);
    cell->SizeDelta = {0.0f, 180.0f};
    const bool imported = index == 2;
    const bool locked = index == 4 || (index >= 9 && index % 3 == 0);
    Panel(*cell, imported ? Hex(0xA33BFF) : Color::White(), imported ? Hex(0x8E00FF) : Hex(0xF1ECFF), 44.0f, true);
    cell->GetGameObject().AddComponent<Button>();
    const Color title = imported ? Color::White() : INK;

    // A round preview disc with a play triangle.
    RectTransform* disc = Node(cell->GetTransform(), "Disc", {0.0f, 0.5f}, {124, 124}, {96, 0});
    Image* discImage = disc->GetGameObject().AddComponent<Image>();
    discImage->Shape = Image::SHAPE::CIRCLE;
    // Five hues taken in turn, so row 5 has the colour of row 0 again. The gradient ends in the
    // same hue at 80 percent brightness.
    const Color hues[] = {Hex(0xFF6F91), Hex(0x6C8CFF), Hex(0xFFB547), Hex(0x4FD1A5), Hex(0xB57BFF)};
    discImage->SetColor(hues[index % 5]);
    discImage->HasGradient = true;
    discImage->GradientBottom = {hues[index % 5].r * 0.8f, hues[index % 5].g * 0.8f, hues[index % 5].b * 0.8f, 1.0f};
    discImage->DropShadow = {Hex(0x1E0B4A, 0.25f), {0, -6}, 10, 0};
    disc->GetGameObject().AddComponent<Button>();
    Icon(disc->GetTransform(), ICON_PLAY, {0.5f, 0.5f}, {54, 54}, {5, 0}, Color::White());

    // The node is placed by its centre: 190 is where its left edge should lie and 235 is half its
    // width of 470. That clears the disc, whose right edge is at 96 + 62 = 158.
    RectTransform* texts = Node(cell->GetTransform(), "Texts", {0.0f, 0.5f}, {470, 150}, {190 + 235, 0});
    Text* name = Label(texts->GetTransform(), SONGS[index][0], 46.0f, title, Text::ALIGN::LEFT);
    name->VAlign = Text::VALIGN::TOP;
    name->Wrap = true;
    // The name's box is 50 units shorter than the node and raised by half of that, so it keeps the
    // node's top edge and leaves the lowest 50 units to the artist's line.
    name->GetComponent<RectTransform>()->SizeDelta = {0, -50};
    name->GetComponent<RectTransform>()->SetAnchoredPosition({0, 25});
    std::string upper = name->GetText();
    // std::toupper is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char. It works byte by byte, which is enough for the ASCII sample names.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    name->SetText(upper);
    Text* artist = Label(texts->GetTransform(), SONGS[index][1], 32.0f, imported ? Hex(0xFFFFFF, 0.8f) : INK_SOFT, Text::ALIGN::LEFT);
    artist->VAlign = Text::VALIGN::BOTTOM;

    // A locked row shows its price where the others show stars, and ends here. The price grows
    // with the index: row 4 asks 190 diamonds and row 18 asks 330.
    if (locked) {
        Button* price = Pill(cell->GetTransform(), {1.0f, 0.5f}, {230, 100}, {-150, 0}, PINK_TOP, PINK_BOTTOM, "");
        Diamond(price->GetTransform(), {0.0f, 0.5f}, 42, {56, 0});
        Label(price->GetTransform(), std::to_string(150 + index * 10), 46, Color::White(), Text::ALIGN::LEFT, 0)
            ->GetComponent<RectTransform>()->SetAnchoredPosition({96, 0});
        return;
    }
    // Gives 0, 3, 2, 1 for rows 0 to 3 and then repeats, so the first four rows already show every
    // possible star count.
    const int stars = (index * 7) % 4;
    for (int s = 0; s < 3; ++s)
        Icon(cell->GetTransform(), ICON_STAR, {1.0f, 0.5f}, {58, 58}, {-232.0f + s * 60.0f, 0},
               s < stars ? Hex(0xFFC53D) : (imported ? Hex(0xFFFFFF, 0.35f) : Hex(0xD9D2EF)));
    if (index == 0) {
        RectTransform* tag = Node(cell->GetTransform(), "Tag", {1.0f, 1.0f}, {110, 52}, {-70, -6});
        Panel(*tag, GOLD_TOP, GOLD_BOTTOM, 26, false)->RaycastTarget = false;
        Label(tag->GetTransform(), "NEW", 30, Color::White());
    }
}

// Builds the sample screen from back to front, the sky first and the popup layer last, so each
// later layer lies over the earlier ones. The flag decides only whether the popup is shown; it is
// registered either way.
void BuildGallery(Scene& scene, bool popup)
{
    Canvas* canvas = Canvas::Create(scene, "Canvas");
    Transform& root = canvas->GetTransform();

    RectTransform* sky = Canvas::CreateNode("Sky", root);
    sky->Stretch();
    Image* skyImage = sky->GetGameObject().AddComponent<Image>();
    skyImage->SetColor(SKY_TOP);
    skyImage->HasGradient = true;
    skyImage->GradientBottom = SKY_BOTTOM;
    skyImage->RaycastTarget = false;

    // Top bar: the title and the diamond counter.
    RectTransform* top = Node(root, "Top", {0.5f, 1.0f}, {1080, 200}, {0, -110});
    Text* title = Label(top->GetTransform(), "TUMBLEROO", 84, Color::White(), Text::ALIGN::LEFT, 0);
    title->GetComponent<RectTransform>()->SizeDelta = {-100, 0};
    title->ShadowColor = Hex(0x1E0B4A, 0.4f);
    title->ShadowOffset = {0, -7};
    RectTransform* counter = Node(top->GetTransform(), "Diamonds", {1.0f, 0.5f}, {280, 100}, {-190, 0});
    Panel(*counter, Hex(0x2B1A5E, 0.45f), Hex(0x2B1A5E, 0.45f), 50, false);
    Diamond(counter->GetTransform(), {0.0f, 0.5f}, 50, {58, 0});
    Label(counter->GetTransform(), "1,250", 50, Color::White(), Text::ALIGN::LEFT)
        ->GetComponent<RectTransform>()->SetAnchoredPosition({104, 0});

    // HUD sample: a progress bar with three stars, and a score that punches.
    RectTransform* hud = Node(root, "Hud", {0.5f, 1.0f}, {920, 110}, {0, -265});
    RectTransform* track = Node(hud->GetTransform(), "Track", {0.5f, 0.5f}, {740, 40}, {-70, 0});
    Panel(*track, Hex(0x2B1A5E, 0.35f), Hex(0x2B1A5E, 0.35f), 20, false);
    RectTransform* fillRect = Canvas::CreateNode("Fill", track->GetTransform());
    fillRect->Stretch(6);
    Image* fill = Panel(*fillRect, GOLD_TOP, GOLD_BOTTOM, 14, false);
    auto* bar = track->GetGameObject().AddComponent<ProgressBar>();
    // The bar needs its fill image before it is given a value. The star loop below reads that
    // value back, so changing 0.72 here also changes which stars are lit.
    bar->Fill = fill;
    bar->SetValue(0.72f);
    for (int s = 0; s < 3; ++s) {
        // The stars stand at 0.4, 0.7 and 1.0 of the track's width, and the same number is their
        // threshold: at 0.72 the first two are lit and the third is pale.
        const float at = 0.4f + 0.3f * s;
        Icon(track->GetTransform(), ICON_STAR, {at, 0.5f}, {82, 82}, {0, 6},
               at <= bar->GetValue() ? Hex(0xFFE066) : Hex(0xFFFFFF, 0.55f));
    }
    RectTransform* score = Node(hud->GetTransform(), "Score", {1.0f, 0.5f}, {140, 90}, {-40, 0});
    Text* scoreText = Label(score->GetTransform(), "86%", 40, Color::White());
    scoreText->OutlineWidth = 4;
    scoreText->OutlineColor = Hex(0x2B1A5E, 0.8f);

    // Tabs.
    RectTransform* tabs = Node(root, "Tabs", {0.5f, 1.0f}, {760, 100}, {0, -400});
    Panel(*tabs, Hex(0x2B1A5E, 0.35f), Hex(0x2B1A5E, 0.35f), 50, false);
    auto* group = tabs->GetGameObject().AddComponent<ToggleGroup>();
    const char* names[] = {"ALL SONGS", "MY SONGS"};
    for (int i = 0; i < 2; ++i) {
        // Anchors 0.25 and 0.75 are the middles of the bar's two halves. Each half is 380 units
        // wide, so a tab of 370 leaves a gap of 5 on either side.
        RectTransform* tab = Node(tabs->GetTransform(), "Tab", {0.25f + 0.5f * i, 0.5f}, {370, 88});
        // Fully transparent: it gives the whole tab an area to press without showing anything,
        // while the On and Off children carry the visible looks.
        Image* hit = tab->GetGameObject().AddComponent<Image>();
        hit->SetAlpha(0.0f);
        RectTransform* on = Canvas::CreateNode("On", tab->GetTransform());
        on->Stretch();
        Panel(*on, Color::White(), Hex(0xEDE6FF), 44, true)->RaycastTarget = false;
        Label(on->GetTransform(), names[i], 40, SKY_TOP);
        RectTransform* off = Canvas::CreateNode("Off", tab->GetTransform());
        off->Stretch();
        Label(off->GetTransform(), names[i], 40, Hex(0xFFFFFF, 0.75f));
        auto* toggle = tab->GetGameObject().AddComponent<Toggle>();
        // Both looks are handed over before the toggle joins the group, so the group never
        // switches a tab that has nothing to show.
        toggle->OnObject = &on->GetGameObject();
        toggle->OffObject = &off->GetGameObject();
        toggle->SetGroup(group);
    }
    // Selected once both tabs have joined, so that one ends up on and the other off; 0 is the
    // first to join, ALL SONGS.
    group->Select(0);

    // The song list.
    // Between the tabs (460 units from the top) and the bottom bar (250 from the bottom), full width but a margin.
    RectTransform* viewport = Canvas::CreateNode("List", root);
    viewport->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With the anchors on all four edges, SizeDelta is what is taken off the parent's size. On the
    // 1080 x 1920 reference the list becomes 1000 wide and 1920 - 710 = 1210 high.
    viewport->SizeDelta = {-80, -(460 + 250)};
    // The upper and lower margins differ, so the centre moves by half the difference, -105. On a
    // height of 1920 it lies at 855, and 605 to each side of it leaves exactly 460 above and 250
    // below.
    viewport->SetAnchoredPosition({0, (250 - 460) * 0.5f});
    viewport->GetGameObject().AddComponent<Image>()->SetAlpha(0.0f);
    viewport->GetGameObject().AddComponent<RectMask>();
    RectTransform* content = Canvas::CreateNode("Content", viewport->GetTransform());
    auto* layout = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    layout->Spacing = 22;
    layout->Pad = {14, 14, 16, 30};
    layout->FitHeight = true;
    // 20 is the length of SONGS, which BuildCell indexes without a check, so the two have to
    // change together.
    for (int i = 0; i < 20; ++i) BuildCell(content->GetTransform(), i);
    auto* scroll = viewport->GetGameObject().AddComponent<ScrollView>();
    scroll->Setup(*viewport, *content);
    scroll->SetScrollOffset(70);              // one cell half out at the top: the clip shows

    // Bottom bar: shop, play, challenge with its cool-down.
    RectTransform* bottom = Node(root, "Bottom", {0.5f, 0.0f}, {1080, 230}, {0, 125});
    Button* shop = Pill(bottom->GetTransform(), {0.5f, 0.5f}, {200, 150}, {-390, 0}, PINK_TOP, PINK_BOTTOM, "");
    RectTransform* bag = Node(shop->GetTransform(), "Bag", {0.5f, 0.5f}, {70, 58}, {0, -8});
    Panel(*bag, Color::White(), Hex(0xFFE3EE), 14, false)->RaycastTarget = false;
    RectTransform* handle = Node(shop->GetTransform(), "Handle", {0.5f, 0.5f}, {40, 40}, {0, 26});
    // A 40-unit square with a corner radius of 20 is a circle. Its fill has alpha 0, so just the
    // white outline shows, and the ring reads as the bag's handle.
    Image* ring = Panel(*handle, Hex(0xFFFFFF, 0.0f), Hex(0xFFFFFF, 0.0f), 20, false);
    ring->OutlineWidth = 8;
    ring->OutlineColor = Color::White();
    ring->RaycastTarget = false;
    RectTransform* badge = Node(shop->GetTransform(), "Badge", {1.0f, 1.0f}, {60, 60}, {-14, -14});
    Image* badgeImage = badge->GetGameObject().AddComponent<Image>();
    badgeImage->Shape = Image::SHAPE::CIRCLE;
    badgeImage->SetColor(Hex(0xFF3B5C));
    badgeImage->OutlineWidth = 5;
    badgeImage->OutlineColor = Color::White();
    Label(badge->GetTransform(), "2", 34, Color::White());

    Button* play = Pill(bottom->GetTransform(), {0.5f, 0.5f}, {440, 170}, {0, 0}, GREEN_TOP, GREEN_BOTTOM, "PLAY", 72);
    play->GetComponent<RectTransform>()->GetTransform().SetLocalScale({1.04f, 1.04f, 1.0f});

    Button* challenge = Pill(bottom->GetTransform(), {0.5f, 0.5f}, {200, 150}, {390, 0}, GOLD_TOP, GOLD_BOTTOM, "");
    // Switched off, to show how a pill looks while its challenge cools down.
    challenge->Interactable = false;
    RectTransform* clock = Node(challenge->GetTransform(), "CoolDown", {0.5f, 0.5f}, {96, 96}, {0, 10});
    Image* dial = clock->GetGameObject().AddComponent<Image>();
    dial->Shape = Image::SHAPE::CIRCLE;
    dial->SetColor(Hex(0xFFFFFF, 0.35f));
    RectTransform* hand = Canvas::CreateNode("Sweep", clock->GetTransform());
    hand->Stretch();
    Image* sweep = hand->GetGameObject().AddComponent<Image>();
    sweep->Shape = Image::SHAPE::CIRCLE;
    sweep->SetColor(Color::White());
    sweep->Fill = Image::FILL::RADIAL;
    // The opaque white disc is filled by angle to 62 percent; in the other 38 percent the paler
    // dial behind it shows through.
    sweep->FillAmount = 0.62f;
    Text* timer = Label(challenge->GetTransform(), "04:12", 30, Color::White());
    timer->GetComponent<RectTransform>()->Stretch();
    timer->VAlign = Text::VALIGN::BOTTOM;
    timer->GetComponent<RectTransform>()->SetAnchoredPosition({0, 10});

    // The popup layer, above everything, with one popup shown.
    RectTransform* layer = Canvas::CreateNode("Popups", root);
    layer->Stretch();
    auto* popups = layer->GetGameObject().AddComponent<PopupDatabase>();
    PopupGiveUp::Register(*popups);          // the game's own pause popup over the sample menu
    if (popup) popups->Show(PopupGiveUp::NAME);
}


// [SECTION] The game's screens with sample values

// The continue offer needs a video to offer.
class VideoReady : public IAdOrchestrator {
public:
    bool RewardVideoAvailable() const override { return true; }
    void ShowRewardVideo(RewardType, Callback, Callback) override {}
    void ShowInterstitial(Callback, Callback, ClickShowAdsType) override {}
    void ShowInterstitialWithNextProvider() override {}
};

// A stand-in for the road under the HUD: a dusk sky and a darker three-lane band narrowing to the horizon.
void Backdrop(Transform& root)
{
    RectTransform* sky = Canvas::CreateNode("Backdrop", root);
    sky->Stretch();
    Panel(*sky, Hex(0x3A2A8C), Hex(0xC7649A), 0, false)->RaycastTarget = false;
    // The centre is half the height above the screen's bottom edge, so the road starts exactly at
    // that edge and ends at 1250.
    RectTransform* road = Node(root, "Road", {0.5f, 0.0f}, {760, 1250}, {0, 625});
    Panel(*road, Hex(0x4B3F73), Hex(0x2A2140), 30, false)->RaycastTarget = false;
    // Two lines at 127 on either side of the centre cut the width of 760 into lanes of about 253,
    // 254 and 253 units.
    for (float x : {-127.0f, 127.0f})
        Panel(*Node(road->GetTransform(), "Lane", {0.5f, 0.5f}, {10, 1250}, {x, 0}), Hex(0xFFFFFF, 0.35f),
              Hex(0xFFFFFF, 0.35f), 5, false)->RaycastTarget = false;
    RectTransform* ball = Node(root, "Ball", {0.5f, 0.0f}, {170, 170}, {0, 330});
    Image* image = ball->GetGameObject().AddComponent<Image>();
    image->Shape = Image::SHAPE::SPRITE;
    image->Sprite = ICON_BALL;
    image->RaycastTarget = false;
}

void BuildScreens(Scene& scene, const std::string& mode)
{
    static VideoReady video;
    GameMgr* game = scene.CreateGameObject("GameMgr")->AddComponent<GameMgr>();
    game->SetAdOrchestrator(&video);
    Canvas* canvas = Canvas::Create(scene, "Canvas");
    Transform& root = canvas->GetTransform();
    Backdrop(root);
    Ingame* hud = Ingame::Build(root);
    YouLose* lose = YouLose::Build(root);
    YouWin* win = YouWin::Build(root);
    RectTransform* layer = Canvas::CreateNode("Popups", root);
    layer->Stretch();
    auto* popups = layer->GetGameObject().AddComponent<PopupDatabase>();
    PopupGiveUp::Register(*popups);
    PopupTutorial::Register(*popups);

    if (mode == "--hud" || mode == "--tutorial" || mode == "--pause") {
        View::ShowObject(hud->GetGameObject());
        hud->InitLife("ball_normal");
        hud->SetLife(2);
        hud->SetScore(mode == "--hud" ? 1284 : 0);
        hud->SetCombo(mode == "--hud" ? 4 : 0);
        hud->SetProgress(mode == "--hud" ? 0.75f : 0.0f);
        if (mode == "--hud") {
            hud->HideTutorial();
            canvas->Layout();                                // the counter's place is known, as in a run
            hud->AddDiamond({-60.0f, -560.0f, 0.0f}, 18);    // caught near the ball, on its way to the counter
        } else {
            hud->ShowTutorial();
        }
        if (mode == "--tutorial") popups->Show(PopupTutorial::NAME);
        if (mode == "--pause") popups->Show(PopupGiveUp::NAME);
        return;
    }
    if (mode == "--continue") {
        hud->GetGameObject().SetActive(false);
        lose->SetInfo(nullptr, 0.456f, 1284);
        View::ShowObject(lose->GetGameObject());
        return;
    }
    auto song = std::make_shared<SongInfo>();
    song->ID = "pixel_rush";
    song->Name = "Pixel Rush";
    song->Star = 1;
    song->Tag = "new";
    const bool three = mode == "--result3";
    if (three) {
        song->Locked = true;
        song->Diamond = 150;
    }
    win->SetInfo("Meadow Jig", three ? 2460 : 1284, three ? 3 : 2, three ? 0 : 18, song);
    View::ShowObject(win->GetGameObject());
}

// [SECTION] The house ad

MediationSdk& GallerySdk()
{
    static MediationSdk sdk;
    return sdk;
}

constexpr float HOUSE_AD_FRAME = 0.1f;

bool IsHouseAd(const std::string& mode) { return mode.rfind("--house-ad", 0) == 0; }

// The seconds of the ad the shot is taken at.
float HouseAdSeconds(const std::string& mode)
{
    return mode == "--house-ad-watched" ? 5.3f : mode == "--house-ad-interstitial" ? 1.2f : 2.2f;
}

// The shipped catalogue's songs, promoted in turn; a full-screen ad or a banner under way.
bool BuildHouseAd(Scene& scene, const std::string& mode)
{
    const std::optional<std::string> catalogue = Files::ReadText(TUMBLEROO_SOURCE_DIR "/resources/Songs.json");
    auto* songs = scene.CreateGameObject("Data")->AddComponent<SongMgr>();
    if (!catalogue || !songs->LoadSong(*catalogue)) return false;
    MediationSettings settings;
    settings.seed = 1;
    settings.load_latency = 0.0;
    MediationSdk& sdk = GallerySdk();
    sdk.Reset(settings);
    HouseAd* ad = HouseAd::Build(scene, songs, &sdk);
    sdk.SetPresenter(ad);
    sdk.Init("gallery", {AdUnit::INTERSTITIAL, AdUnit::REWARDED_VIDEO, AdUnit::BANNER});
    sdk.LoadInterstitial();
    sdk.Poll(0.0);
    if (mode == "--house-ad-banner") {
        Canvas* canvas = Canvas::Create(scene, "Canvas");
        Backdrop(canvas->GetTransform());
        sdk.LoadBanner(350, 100, BannerPlace::BOTTOM);
    } else if (mode == "--house-ad-interstitial") {
        sdk.ShowInterstitial();
    } else {
        sdk.ShowRewardedVideo();
    }
    return true;
}

// [SECTION] The real main menu

// The shipped catalogue in a fresh profile, with a player a few songs in: diamonds, stars, a bought song, a new
// tag, an imported song, a gift waiting in the shop and a challenge cooling down.
struct MenuScene {
    SettingsStore store;
    MainMenu* menu = nullptr;
    Canvas* canvas = nullptr;
};

// The popups drawn over the real main menu: --challenge, --loading (waiting for a video), --loading_error.
bool IsMenuPopup(const std::string& mode)
{
    return mode == "--challenge" || mode == "--loading" || mode == "--loading_error";
}

void ShowMenuPopup(MenuScene& menu, const std::string& mode)
{
    RectTransform* layer = Canvas::CreateNode("Popups", menu.canvas->GetTransform());
    layer->Stretch();
    auto* popups = layer->GetGameObject().AddComponent<PopupDatabase>();
    ChallengeMgr::Instance()->SetType(ChallengeMgr::TYPE::SPEED);
    PopupChallenge::Register(*popups);
    PopupLoading::Register(*popups);
    if (mode == "--challenge") {
        popups->Show(PopupChallenge::NAME);
        return;
    }
    Popup* loading = popups->Show(PopupLoading::NAME);
    if (mode == "--loading_error" && loading) loading->GetComponent<PopupLoading>()->ShowError();
}

// The shipped catalogue and a fresh profile in memory, known to the game manager.
struct MenuData {
    SongMgr* songs = nullptr;
    ShopMgr* shop = nullptr;
    ProfileMgr* profile = nullptr;
};

bool BuildMenuData(Scene& scene, MenuScene& out, MenuData& data)
{
    const std::optional<std::string> catalogue = Files::ReadText(TUMBLEROO_SOURCE_DIR "/resources/Songs.json");
    if (!catalogue || !out.store.Open(":memory:")) return false;
    GameObject* object = scene.CreateGameObject("Data");
    data.songs = object->AddComponent<SongMgr>();
    data.shop = object->AddComponent<ShopMgr>();
    data.profile = object->AddComponent<ProfileMgr>();
    if (!data.songs->LoadSong(*catalogue)) return false;
    data.profile->SongMgr = data.songs;
    data.profile->ShopMgr = data.shop;
    data.profile->SetSettingsStore(&out.store);
    data.profile->Init();
    GameMgr* game = GameMgr::Instance();
    game->SongMgr = data.songs;
    game->ShopMgr = data.shop;
    game->ProfileMgr = data.profile;
    return true;
}

bool BuildMainMenu(Scene& scene, MenuScene& out)
{
    MenuData data;
    if (!BuildMenuData(scene, out, data)) return false;
    SongMgr* songs = data.songs;
    ProfileMgr* profile = data.profile;
    auto mine = std::make_shared<SongInfo>();
    mine->ID = "my_road_trip";
    mine->Name = "My Road Trip";
    mine->Path = "file:///music/my_road_trip";
    mine->Category = "all,my songs";
    profile->AddSong(mine);
    const SongInfoList& list = *songs->GetSongs();
    for (size_t i = 1; i < list.size(); ++i) {
        if (i <= 3) list[i]->Star = static_cast<int>(4 - i);
        if (i == 4) list[i]->Tag = "New";
    }
    profile->UnlockSong(2);
    profile->AddDiamond(1250);
    profile->SetRewardCompleteCount(2);
    profile->SetChallengeTime(1'800'000'000 - 100);
    profile->SetFirstLaunch(false);
    profile->SetLastSongId(list.size() > 1 ? list[1]->ID : std::string());

    Canvas* canvas = Canvas::Create(scene, "Canvas");
    out.canvas = canvas;
    out.menu = MainMenu::Build(canvas->GetTransform());
    out.menu->NowSeconds = [] { return int64_t{1'800'000'000}; };
    out.menu->CreateSongList(songs->GetSongs());
    out.menu->GetGameObject().SetActive(true);
    return true;
}

// [SECTION] The ball shop, the progress gift and the new ball

bool IsShopMode(const std::string& mode)
{
    return mode == "--shop" || mode == "--gift" || mode == "--gift-complete" || mode == "--gift-ball" ||
           mode == "--new-ball";
}

// A player with two balls won besides the first ones, "tennis" in use; the gift as each mode wants it.
bool BuildShopScreens(Scene& scene, const std::string& mode, MenuScene& out)
{
    Paths::SetAssetsFolder(TUMBLEROO_SOURCE_DIR "/resources");     // the shipped ball list
    MenuData data;
    if (!BuildMenuData(scene, out, data)) return false;
    ShopMgr* shop = data.shop;
    ProfileMgr* profile = data.profile;
    for (const BallShopInfoPtr& ball : *shop->GetBalls()) shop->BallSprites.push_back("ball_" + ball->ID);
    profile->UnlockShopBall(shop->GetBallIndexById("beach"));
    profile->UnlockShopBall(shop->GetBallIndexById("planet"));
    profile->SetBallID("tennis");

    Canvas* canvas = Canvas::Create(scene, "Canvas");
    Transform& root = canvas->GetTransform();
    if (mode == "--shop") {
        profile->SetRewardCompleteCount(2);
        Shop* view = Shop::Build(root);
        view->CreateItems(shop->GetBalls());
        View::ShowObject(view->GetGameObject());
        return true;
    }
    Backdrop(root);
    Reward* reward = Reward::Build(root);
    RectTransform* layer = Canvas::CreateNode("Popups", root);
    layer->Stretch();
    auto* popups = layer->GetGameObject().AddComponent<PopupDatabase>();
    PopupNewBall::Register(*popups);
    if (mode == "--new-ball") {
        profile->SetBallID("watermelon");
        Popup* popup = popups->Show(PopupNewBall::NAME);
        popup->GetGameObject().GetComponent<PopupNewBall>()->SetBall(shop->GetBallSprite("watermelon"));
        return true;
    }
    // Filling: one step of four already there; complete: the last step; the ball: a full gift opened.
    profile->SetRewardProgressCount(mode == "--gift" ? 1 : mode == "--gift-complete" ? 3 : 4);
    reward->IncreaseEnergy();
    View::ShowObject(reward->GetGameObject());
    if (mode == "--gift-ball") reward->OpenReward("watermelon");
    return true;
}

// [SECTION] Drawing one size

bool Shoot(glm::ivec2 size, const std::string& path, const std::string& mode)
{
    Window window;
    Window::Settings settings;
    settings.width = size.x;
    settings.height = size.y;
    settings.offscreen = true;
    settings.vsync = false;
    if (!window.Open(settings)) return false;
    Font font;
    const AppFonts::Paths fonts = AppFonts::Find();
    if (!font.Load(fonts.primary, fonts.fallback)) return false;
    UiRenderer renderer;
    if (!renderer.Init(font)) return false;
    Text::SetMetrics(&renderer);
    UiIcons::Register(renderer);

    FrameDriver driver;
    Tweens::Install(driver);
    EventSystem::Install(driver);
    Scene& scene = SceneManager::LoadScene("Gallery");
    MenuScene menu;
    const bool mainMenu = mode == "--main-menu" || IsMenuPopup(mode);
    const bool houseAd = IsHouseAd(mode);
    const bool screens = !mode.empty() && mode != "--menu" && !mainMenu && !houseAd && !IsShopMode(mode);
    if (houseAd) {
        driver.AddServiceHook([] { GallerySdk().Poll(); });
        if (!BuildHouseAd(scene, mode)) {
            std::fprintf(stderr, "ui_gallery: the house ad cannot be built from the shipped catalogue\n");
            return false;
        }
    } else if (IsShopMode(mode)) {
        if (!BuildShopScreens(scene, mode, menu)) {
            std::fprintf(stderr, "ui_gallery: the shop's screens cannot be built from the shipped catalogue\n");
            return false;
        }
    } else if (screens) {
        BuildScreens(scene, mode);
    } else if (!mainMenu) {
        BuildGallery(scene, mode.empty());
    } else if (!BuildMainMenu(scene, menu)) {
        std::fprintf(stderr, "ui_gallery: the main menu cannot be built from the shipped catalogue\n");
        return false;
    } else if (IsMenuPopup(mode)) {
        ShowMenuPopup(menu, mode);
    }
    UiDrawList list;
    const PixelRect& viewport = window.GameViewport();
    driver.SetDrawHook([&] {
        glViewport(0, 0, window.DrawableSize().x, window.DrawableSize().y);
        glClearColor(0.1f, 0.05f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        list.Clear();
        Canvas::BuildAll(list);
        renderer.Draw(list, {viewport.x, viewport.y}, {viewport.width, viewport.height});
    });
    // The popup's show has ended; on the result view the score has counted and the stars are out; the continue
    // offer has counted part way and its countdown is half gone.
    // The house ad runs on the ad's clock: a few long frames reach its moment at a fraction of the drawing. The
    // gift's bar is half way up its step, or has ended it; the won ball has popped out.
    const float step = houseAd ? HOUSE_AD_FRAME : 1.0f / 60.0f;
    const int frames = houseAd ? static_cast<int>(std::lround(HouseAdSeconds(mode) / HOUSE_AD_FRAME))
                       : mode == "--hud" ? 40 : mode == "--continue" ? 100 : mode.rfind("--result", 0) == 0 ? 150
                       : mode == "--gift-complete" || mode == "--gift-ball" ? 90 : 30;
    driver.RunFrames(frames, step);
    if (mode == "--main-menu") {
        // A preview playing on the highlighted song: its cell shows the pause sign.
        if (SelectSong* cell = menu.menu->GetCell(1)) cell->m_Icon->Sprite = cell->m_SpriteIconPause;
        driver.RunFrames(150, 1.0f / 60.0f);  // the diamond counter and the shop's shake have settled
    }
    const bool written = Screenshot::WritePng(path, window.DrawableSize());
    std::printf("ui_gallery: %s, %zu draw commands\n", path.c_str(), list.Size());
    SelectSong::ResetSongLoading();
    GallerySdk().SetPresenter(nullptr);
    Text::SetMetrics(nullptr);
    Tweens::Clear();
    EventSystem::Reset();
    SceneManager::UnloadAll();
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    // --menu leaves the popup out, to see the screen under it; --main-menu draws the game's real main menu; the
    // other modes show the game's HUD and result screens.
    const std::string mode = argc > 2 ? argv[2] : "";
    const std::string folder = argc > 1 ? argv[1] : ".";
    std::string stem = "ui_gallery_";
    // --hud, for example, loses its two dashes and gives ui_gallery_hud_540x960.png. --menu keeps
    // the plain stem, so in the same folder it replaces the pictures of a run without a mode.
    if (mode == "--main-menu") stem = "main_menu_";
    else if (!mode.empty() && mode != "--menu") stem = "ui_gallery_" + mode.substr(2) + "_";
    bool ok = true;
    // Shoot stands to the left of &&, so the larger size is drawn even when the smaller one
    // failed; a single failure is enough for exit code 1.
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)})
        ok = Shoot(size, folder + "/" + stem + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png", mode) && ok;
    return ok ? 0 : 1;
}
