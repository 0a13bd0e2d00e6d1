// MainMenu — building the view, then the list, the session's calls, the menu's operations and its frame.
//
// Index: [SECTION] Building · Life cycle · Driven by the session · Menu operations · Frame · Helpers
#include "game/screens/MainMenu.h"

#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numeric>
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/View.h"
#include "game/config/Config.h"
#include "game/core/GameEvents.h"
#include "game/data/ProfileMgr.h"
#include "game/data/SongCategory.h"
#include "game/data/SongMgr.h"
#include "game/import/FileBrowserControl.h"
#include "game/import/SongImport.h"
#include "game/screens/Badge.h"
#include "game/screens/Icons.h"
#include "game/screens/ImportSong.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/SelectSong.h"
#include "game/screens/TabController.h"
#include "game/session/GameMgr.h"
#include "game/services/LocalNotification.h"

using namespace ScreenKit;

namespace {

// Nodes placed with these are anchored to the top edge, so a more negative value sits lower.
// LIST_TOP and LIST_BOTTOM are positive distances instead, because they are subtracted from the
// list's height.
constexpr float TOP_BAR_Y = -110.0f;          // centre of the top row, from the top
constexpr float DISK_Y = -400.0f;
constexpr float TITLE_Y = -612.0f;
constexpr float QUICK_PLAY_Y = -724.0f;
constexpr float TABS_Y = -866.0f;
constexpr float LIST_TOP = 936.0f;            // the list's viewport, from the top
constexpr float LIST_BOTTOM = 24.0f;
constexpr float VISIBLE_BAND = 980.0f;        // a cell lower than this under the list's top counts as unseen

std::string Upper(std::string_view text)
{
    std::string out(text);
    // The cast keeps bytes above 127 from reaching toupper as negative values, which is undefined
    // behaviour. The change goes byte by byte, so the text keeps its length.
    for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

// The instance is dereferenced unchecked: the GameMgr must exist before the menu is enabled or
// started.
GameMgr& Game() { return *GameMgr::Instance(); }

Image* Circle(RectTransform& rect, const Color& top, const Color& bottom)
{
    Image* image = rect.GetGameObject().AddComponent<Image>();
    image->Shape = Image::SHAPE::CIRCLE;
    image->SetColor(top);
    // Equal colours switch the gradient off, so callers pass the same colour twice for a flat
    // disc.
    image->HasGradient = !(top == bottom);
    image->GradientBottom = bottom;
    image->RaycastTarget = false;
    return image;
}

// An area that takes presses but shows nothing: the image has zero alpha, and a pressed scale of 1
// with a white tint keeps a press from being visible.
Button* HiddenButton(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position)
{
    RectTransform* rect = Node(parent, name, anchor, size, position);
    rect->GetGameObject().AddComponent<Image>()->SetAlpha(0.0f);
    Button* button = rect->GetGameObject().AddComponent<Button>();
    button->PressedScale = 1.0f;
    button->PressedTint = Color::White();
    return button;
}

// The record in the middle of the menu: a dark disc with grooves and a bright label, over a soft light.
void BuildDisk(MainMenu& menu, Transform& root)
{
    // The light is a sibling of the disk, not its child or parent. UpdateDisk scales the one and
    // turns the other, and neither change may carry over.
    RectTransform* light = Node(root, "DiskLight", {0.5f, 1.0f}, {420, 420}, {0, DISK_Y});
    Circle(*light, Hex(0xFFFFFF, 0.22f), Hex(0xFFFFFF, 0.22f));
    RectTransform* glow = Node(light->GetTransform(), "Glow", {0.5f, 0.5f}, {360, 360});
    Circle(*glow, Hex(0xFFE3F1, 0.35f), Hex(0xFFE3F1, 0.35f));
    menu.DiskLight = light;

    RectTransform* disk = Node(root, "Disk", {0.5f, 1.0f}, {300, 300}, {0, DISK_Y});
    Image* vinyl = Circle(*disk, Hex(0x3A2775), Hex(0x1E1140));
    vinyl->OutlineWidth = 8.0f;
    vinyl->OutlineColor = Hex(0xFFFFFF, 0.85f);
    vinyl->DropShadow = {Hex(0x1E0B4A, 0.45f), {0, -14}, 26, 0};
    for (float groove : {250.0f, 204.0f, 160.0f}) {
        // The fill has zero alpha, so just the 3-unit outline draws and the disc below stays
        // visible between the rings.
        Image* ring = Circle(*Node(disk->GetTransform(), "Groove", {0.5f, 0.5f}, {groove, groove}),
                             Hex(0xFFFFFF, 0.0f), Hex(0xFFFFFF, 0.0f));
        ring->OutlineWidth = 3.0f;
        ring->OutlineColor = Hex(0xFFFFFF, 0.12f);
    }
    RectTransform* label = Node(disk->GetTransform(), "Label", {0.5f, 0.5f}, {116, 116});
    Circle(*label, PINK_TOP, PINK_BOTTOM);
    Icon(label->GetTransform(), ICON_NOTE, {0.5f, 0.5f}, {64, 64}, {0, 0}, Color::White());
    // A shine across the grooves, so the disk's turn shows.
    RectTransform* shine = Node(disk->GetTransform(), "Shine", {0.5f, 0.5f}, {26, 120}, {62, 62});
    shine->SetRotation(-45.0f);
    Panel(*shine, Hex(0xFFFFFF, 0.22f), Hex(0xFFFFFF, 0.0f), 13, false)->RaycastTarget = false;
    menu.Disk = disk;
}

void BuildTopBar(MainMenu& menu, Transform& root)
{
    // Positions in this bar are centres, written as margin plus half the width: 40 + 150 puts the
    // counter from 40 to 340. The pill beside it starts 20 further on, at 360, and a change of the
    // counter's width has to be repeated there.
    RectTransform* counter = Node(root, "Diamonds", {0.0f, 1.0f}, {300, 104}, {40 + 150, TOP_BAR_Y});
    Panel(*counter, DIM, DIM, 52, false)->RaycastTarget = false;
    Diamond(counter->GetTransform(), {0.0f, 0.5f}, 50, {60, 0});
    menu.ObjectDiamond = Label(counter->GetTransform(), "0", 52, Color::White(), Text::ALIGN::LEFT);
    // A negative size insets the label from its parent: 300 - 120 leaves 180 units, and the shift
    // by 50 moves them right, clear of the diamond picture.
    menu.ObjectDiamond->GetComponent<RectTransform>()->SizeDelta = {-120, 0};
    menu.ObjectDiamond->GetComponent<RectTransform>()->SetAnchoredPosition({50, 0});
    menu.ObjectDiamond->ShadowColor = Hex(0x000000, 0.2f);
    menu.ObjectDiamond->ShadowOffset = {0, -3};

    // The video bonus: a green pill with a camera and "+20".
    menu.ButtonGetDiamond = Pill(root, "GetDiamond", {0.0f, 1.0f}, {210, 120}, {40 + 300 + 20 + 105, TOP_BAR_Y},
                                 GREEN_TOP, GREEN_BOTTOM, "");
    Icon(menu.ButtonGetDiamond->GetTransform(), ICON_VIDEO, {0.0f, 0.5f}, {58, 58}, {52, 0}, Color::White());
    menu.ObjectDiamondBonus = Label(menu.ButtonGetDiamond->GetTransform(), "+20", 46, Color::White(), Text::ALIGN::LEFT);
    menu.ObjectDiamondBonus->GetComponent<RectTransform>()->SizeDelta = {-100, 0};
    menu.ObjectDiamondBonus->GetComponent<RectTransform>()->SetAnchoredPosition({44, 0});
    menu.ObjectDiamondBonus->ShadowColor = Hex(0x000000, 0.25f);
    menu.ObjectDiamondBonus->ShadowOffset = {0, -3};

    menu.ButtonShop = RoundButton(root, "Shop", {1.0f, 1.0f}, 136, {-40 - 68, TOP_BAR_Y}, PINK_TOP, PINK_BOTTOM);
    Icon(menu.ButtonShop->GetTransform(), ICON_SHOP, {0.5f, 0.5f}, {72, 72}, {0, 2}, Color::White());
    menu.ButtonShopBadge = Badge::Build(menu.ButtonShop->GetTransform());

    // Measured from the right edge, the shop button spans -176 to -40, and this one is centred at
    // -280 and spans -348 to -212, which leaves the 36 units of gap.
    menu.ButtonChallenge = RoundButton(root, "Challenge", {1.0f, 1.0f}, 136, {-40 - 136 - 36 - 68, TOP_BAR_Y},
                                       GOLD_TOP, GOLD_BOTTOM);
    Icon(menu.ButtonChallenge->GetTransform(), ICON_TROPHY, {0.5f, 0.5f}, {74, 74}, {0, 2}, Color::White());
    // Cooling down it dims a little but stays opaque: a see-through gold over the violet sky reads as brown.
    menu.ButtonChallenge->DisabledTint = {0.86f, 0.8f, 0.92f, 1.0f};
    RectTransform* coolDown = Node(menu.ButtonChallenge->GetTransform(), "CountDown", {0.5f, 0.0f}, {150, 54}, {0, -16});
    Panel(*coolDown, INK, INK, 27, false)->RaycastTarget = false;
    menu.ChallengeCountDownText = Label(coolDown->GetTransform(), "00:00", 34, Color::White());
    menu.ChallengeCountDown = &coolDown->GetGameObject();
    // The timer starts hidden; SetupChallengeCountDown shows it when a wait is still running.
    coolDown->GetGameObject().SetActive(false);

    // The settings' gear, under the shop.
    menu.ButtonSettings = RoundButton(root, "Settings", {1.0f, 1.0f}, 136, {-40 - 68, TOP_BAR_Y - 170},
                                      Hex(0x8C6BFF), SKY_TOP);
    Icon(menu.ButtonSettings->GetTransform(), ICON_GEAR, {0.5f, 0.5f}, {76, 76}, {0, 0}, Color::White());

    // The lucky event's entry waits for its own screen; the menu keeps it hidden.
    menu.ButtonLuckyEvent = RoundButton(root, "LuckyEvent", {0.0f, 1.0f}, 136, {40 + 68, TOP_BAR_Y - 170},
                                        GOLD_TOP, GOLD_BOTTOM);
    menu.ButtonLuckyEvent->GetGameObject().SetActive(false);
}

void BuildQuickPlay(MainMenu& menu, Transform& root)
{
    RectTransform* title = Node(root, "QuickPlayTitle", {0.5f, 1.0f}, {900, 70}, {0, TITLE_Y});
    menu.QuickPlayTitle = Label(title->GetTransform(), "", 52, Color::White());
    menu.QuickPlayTitle->ShadowColor = Hex(0x1E0B4A, 0.45f);
    menu.QuickPlayTitle->ShadowOffset = {0, -5};
    menu.ButtonQuickPlay = Pill(root, "QuickPlay", {0.5f, 1.0f}, {520, 150}, {0, QUICK_PLAY_Y}, GREEN_TOP,
                                GREEN_BOTTOM, "PLAY", 76);
    Icon(menu.ButtonQuickPlay->GetTransform(), ICON_PLAY, {0.0f, 0.5f}, {64, 64}, {86, 0}, Color::White());
    // Child 0 is taken to be the pill's own label, which works because the icon is added after it.
    // The label moves 24 to the right to balance the icon on the left.
    menu.ButtonQuickPlay->GetTransform().GetChild(0)->GetGameObject().GetComponent<RectTransform>()
        ->SetAnchoredPosition({24, 0});
}

void BuildList(MainMenu& menu, Transform& root)
{
    RectTransform* viewport = Canvas::CreateNode("List", root);
    // The viewport stretches with the canvas and keeps fixed margins. On a canvas 1920 high it is
    // 1920 - 960 = 960 high, and its centre moves down by (936 - 24) / 2 = 456, so it ends 24
    // above the bottom and starts 936 below the top.
    viewport->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    viewport->SizeDelta = {-48, -(LIST_TOP + LIST_BOTTOM)};
    viewport->SetAnchoredPosition({0, (LIST_BOTTOM - LIST_TOP) * 0.5f});
    viewport->GetGameObject().AddComponent<Image>()->SetAlpha(0.0f);
    viewport->GetGameObject().AddComponent<RectMask>();
    RectTransform* content = Canvas::CreateNode("Content", viewport->GetTransform());
    auto* layout = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    layout->Spacing = 22;
    layout->Pad = {16, 16, 20, 40};
    layout->FitHeight = true;
    menu.ScrollView = viewport->GetGameObject().AddComponent<::ScrollView>();
    menu.ScrollView->Setup(*viewport, *content);
    menu.ScrollContent = &content->GetTransform();

    // The import entry is the list's first row: new imported cells go right under it.
    RectTransform* import = Canvas::CreateNode("ImportSong", content->GetTransform());
    import->SizeDelta = {0.0f, 150.0f};
    // Unlike the decorations, this panel keeps its raycast setting, since it is the face of the
    // button added to the same row.
    Image* frame = Panel(*import, Hex(0xFFFFFF, 0.2f), Hex(0xFFFFFF, 0.12f), 44, false);
    frame->OutlineWidth = 5.0f;
    frame->OutlineColor = Hex(0xFFFFFF, 0.7f);
    menu.ButtonImportSong = import->GetGameObject().AddComponent<Button>();
    menu.ButtonImportSong->PressedScale = 0.97f;
    RectTransform* plus = Node(import->GetTransform(), "Plus", {0.0f, 0.5f}, {100, 100}, {100, 0});
    Circle(*plus, Color::White(), Color::White());
    // The same bar placed twice, flat and turned by 90 degrees, makes the plus sign.
    for (float angle : {0.0f, 90.0f}) {
        RectTransform* bar = Node(plus->GetTransform(), "Bar", {0.5f, 0.5f}, {52, 14});
        bar->SetRotation(angle);
        Panel(*bar, SKY_TOP, SKY_TOP, 7, false)->RaycastTarget = false;
    }
    Text* label = Label(import->GetTransform(), "IMPORT YOUR SONG", 44, Color::White(), Text::ALIGN::LEFT);
    label->GetComponent<RectTransform>()->SizeDelta = {-420, -60};
    label->GetComponent<RectTransform>()->SetAnchoredPosition({-20, 20});
    label->ShadowColor = Hex(0x1E0B4A, 0.3f);
    label->ShadowOffset = {0, -4};
    Text* price = Label(import->GetTransform(), "FREE TRIAL", 32, Hex(0xFFFFFF, 0.85f), Text::ALIGN::LEFT);
    price->GetComponent<RectTransform>()->SizeDelta = {-420, -90};
    price->GetComponent<RectTransform>()->SetAnchoredPosition({-20, -30});
    RectTransform* free = Node(import->GetTransform(), "Free", {1.0f, 0.5f}, {170, 84}, {-110, 0});
    Panel(*free, GOLD_TOP, GOLD_BOTTOM, 42, true)->RaycastTarget = false;
    Label(free->GetTransform(), "FREE", 40, Color::White())->OutlineWidth = 0.0f;
    menu.ImportSongFree = &free->GetGameObject();
    // The video tag has the same place and size as the free tag, so the two must not show
    // together. SetImportSongFree picks one; until then the free tag shows.
    RectTransform* video = Node(import->GetTransform(), "Video", {1.0f, 0.5f}, {170, 84}, {-110, 0});
    Panel(*video, Hex(0x9D7BFF), Hex(0x6B45E8), 42, true)->RaycastTarget = false;
    Icon(video->GetTransform(), ICON_VIDEO, {0.5f, 0.5f}, {56, 56}, {0, 0}, Color::White());
    menu.ImportSongVideo = &video->GetGameObject();
    video->GetGameObject().SetActive(false);
    // The entry gets the same nodes the menu holds. Once it exists, the menu changes the free and
    // video tags through it and no longer directly.
    menu.ImportEntry = import->GetGameObject().AddComponent<ImportSong>();
    menu.ImportEntry->m_ButtonImport = menu.ButtonImportSong;
    menu.ImportEntry->m_ObjectPlay = menu.ImportSongFree;
    menu.ImportEntry->m_ObjectUnlock = menu.ImportSongVideo;
    menu.ImportEntry->m_TextWatchAds = price;
    menu.ImportEntry->ShakeTarget = &plus->GetTransform();
}

void BuildPrivacy(MainMenu& menu, Transform& content)
{
    // The row takes its place by order of creation, so this has to run after the song cells are
    // made for it to end up at the bottom of the list.
    RectTransform* row = Canvas::CreateNode("Privacy", content);
    row->SizeDelta = {0.0f, 110.0f};
    row->GetGameObject().AddComponent<Image>()->SetAlpha(0.0f);
    menu.ButtonPrivacy = row->GetGameObject().AddComponent<Button>();
    Text* text = Label(row->GetTransform(), "PRIVACY POLICY", 34, Hex(0xFFFFFF, 0.8f));
    text->ShadowColor = Hex(0x1E0B4A, 0.3f);
    text->ShadowOffset = {0, -3};
    RectTransform* line = Node(row->GetTransform(), "Underline", {0.5f, 0.5f}, {290, 4}, {0, -26});
    Panel(*line, Hex(0xFFFFFF, 0.6f), Hex(0xFFFFFF, 0.6f), 2, false)->RaycastTarget = false;
}

} // namespace

// [SECTION] Building

MainMenu* MainMenu::Build(Transform& canvasRoot)
{
    GameObject& object = SkyView("MainMenu", canvasRoot);
    // The component is added while its fields are still null. An OnEnable raised here returns at
    // once, because mIsStarted stays false until CreateSongList has run.
    MainMenu* menu = object.AddComponent<MainMenu>();
    Transform& root = object.GetTransform();

    BuildDisk(*menu, root);
    // The two areas lie beside the disk: each spans 215 to 385 from the middle, while the disk's
    // light ends at 210.
    menu->ButtonCheatLeft = HiddenButton(root, "CheatLeft", {0.5f, 1.0f}, {170, 220}, {-300, DISK_Y});
    menu->ButtonCheatRight = HiddenButton(root, "CheatRight", {0.5f, 1.0f}, {170, 220}, {300, DISK_Y});
    BuildTopBar(*menu, root);
    BuildQuickPlay(*menu, root);
    menu->Tabs = TabController::Build(root);
    menu->Tabs->GetComponent<RectTransform>()->SetAnchoredPosition({0, TABS_Y});
    BuildList(*menu, root);

    // The view is handed over inactive. It still needs CreateSongList, and the code copes with
    // that call coming before or after Start.
    object.SetActive(false);
    return menu;
}

// [SECTION] Life cycle

void MainMenu::OnEnable()
{
    if (!mIsStarted) return;                 // the build's own enable, or a showing before the list exists
    Game().GetTracking().AddScreen("MainMenu");
    SetupChallengeCountDown();
    if (ButtonLuckyEvent) ButtonLuckyEvent->GetGameObject().SetActive(false);

    ::ProfileMgr* profile = Profile();
    const int last = LastSongIndex();
    SelectSong* cell = GetCell(last);
    // On the first launch no preview starts, because FirstShow goes straight into song 0. Later
    // showings preview the last song played.
    if (cell && profile && !profile->FirstLaunch()) {
        Listen(*cell);
        cell->SetHighlight(true);
    }
    if (QuickPlayTitle) QuickPlayTitle->SetText(cell && cell->GetSongInfo() ? Upper(cell->GetSongInfo()->Name) : "");
    // A showing sets the counter to the balance without counting up. Setting mDiamondDisplay also
    // keeps the next Update from seeing a difference, and a count left over from the last showing
    // is killed so that it can't overwrite the number.
    mDiamondDisplay = profile ? profile->GetDiamond() : 0;
    mDiamondCurrent = mDiamondDisplay;
    if (mDiamondTween) Tweens::Kill(mDiamondTween);
    mDiamondTween = 0;
    SetDiamondText(mDiamondDisplay);
    if (ObjectDiamondBonus) ObjectDiamondBonus->SetText("+" + std::to_string(Config::Remote.Diamond.VideoEarning));
    SetImportSongFree(profile && profile->ImportSongFree());
    // FirstShow needs both Start and the list, which can come in either order. Start calls it when
    // the list is already there; this line covers the other order, at the first showing after the
    // list is built.
    if (mIsStartDone && !mIsFirstShowDone) FirstShow();    // started once before the list existed
}

void MainMenu::Start()
{
    mIsStartDone = true;
    // Both notifications are static and outlive the menu, while the callbacks capture this. The
    // tokens are kept so that OnDestroy can take the callbacks out again.
    mTabToken = TabController::onSelect.Subscribe([this](const std::string& tab) { OnTabSelect(tab); });
    mSelectToken = FileBrowserControl::onSelect.Subscribe([this](const std::string& path) { OnFileSelect(path); });
    if (mIsStarted) FirstShow();
    if (ButtonQuickPlay)
        ButtonQuickPlay->AddClickListener([this] {
            // The index is looked up at the press, not when the listener is added, so the button
            // follows the last song as it changes.
            if (SelectSong* cell = GetCell(LastSongIndex())) Play(*cell);
        });
    if (ButtonCheatLeft) ButtonCheatLeft->AddClickListener([this] { OnCheatPress(0); });
    if (ButtonCheatRight) ButtonCheatRight->AddClickListener([this] { OnCheatPress(1); });
    if (ButtonGetDiamond)
        ButtonGetDiamond->AddClickListener([] { Game().GetViews().SendGameEvent(GameEvents::GET_DIAMOND); });
    if (ButtonSettings)
        ButtonSettings->AddClickListener([] { Game().GetViews().SendGameEvent(GameEvents::OPEN_SETTINGS); });
    if (ButtonQuickPlay) ButtonQuickPlay->KeyFocusFirst = true;     // where the keys start on the menu
    if (ButtonChallenge)
        ButtonChallenge->AddClickListener([] { Game().GetViews().SendGameEvent(GameEvents::SHOW_CHALLENGE); });
    if (ButtonImportSong)
        ButtonImportSong->AddClickListener([] { Game().GetViews().SendGameEvent(GameEvents::IMPORT_SONG); });
    if (ButtonPrivacy)
        ButtonPrivacy->AddClickListener([] { Game().GetViews().SendGameEvent(GameEvents::PRIVACY); });
    if (ButtonShop)
        ButtonShop->AddClickListener([this] {
            if (ShowShop) ShowShop();
            else Log::Info("MainMenu: the shop is not part of this scene");
        });
    if (!Audio)
        if (GameObject* owner = SceneManager::Find("GameMgr")) Audio = owner->GetComponent<AudioSource>();
    if (!Particle)
        if (GameObject* particle = SceneManager::Find("MainMenu - Particle")) Particle = particle->GetComponent<ParticleSystem>();
    // Cells built before Start were given whatever Audio and Particle held then, possibly null.
    // They get the found ones here; cells built later receive them when they are made.
    for (SelectSong* cell : mObjectSongs) cell->SetReferenceObject(Audio, Particle);
    // The invitation back, a day from now, names the song suggested to a player who has just started.
    if (LocalNotification* notification = GetGameObject().GetComponent<LocalNotification>())
        notification->AddNotification(Game().GetNotificationSong());
}

void MainMenu::Update()
{
    if (!mIsStarted) return;
    UpdateDisk();
    UpdateImpressions();
    UpdateBadge();
    // RefreshDiamond has to run before mDiamondDisplay is updated, as it reads the old value as
    // its starting point. Going from 12 to 32, it counts up from 12; with the two lines swapped it
    // would start at 32 and nothing would move.
    if (::ProfileMgr* profile = Profile(); profile && profile->GetDiamond() != mDiamondDisplay) {
        RefreshDiamond(profile->GetDiamond());
        mDiamondDisplay = profile->GetDiamond();
    }
    UpdateCountDown();
}

void MainMenu::OnDisable()
{
    // Previews stop with the menu, so none plays on under another view.
    for (SelectSong* cell : mObjectSongs) cell->StopListen();
}

void MainMenu::OnDestroy()
{
    // A negative token means there is no subscription, which lets a menu that never started pass
    // through here.
    if (mTabToken >= 0) TabController::onSelect.Unsubscribe(mTabToken);
    mTabToken = -1;
    if (mSelectToken >= 0) FileBrowserControl::onSelect.Unsubscribe(mSelectToken);
    mSelectToken = -1;
    if (mDiamondTween) Tweens::Kill(mDiamondTween);
    // The shop's shake starts itself again through a callback that captures this, so it has to end
    // with the menu.
    if (ButtonShop) Tweens::Kill(&ButtonShop->GetTransform());
}

// [SECTION] Driven by the session

void MainMenu::CreateSongList(const SongInfoListPtr& songs)
{
    // The list is built once: a second call is ignored, so cells and listeners are never doubled.
    if (mIsStarted || !ScrollContent) return;
    ::ProfileMgr* profile = Profile();
    if (songs) {
        // The eight spare places let a few imports go in without the vector growing again.
        mObjectSongs.reserve(songs->size() + 8);
        for (size_t i = 0; i < songs->size(); ++i) {
            SelectSong* cell = SelectSong::Build(*ScrollContent);
            cell->SetSongInfo((*songs)[i]);
            // The profile is asked by position, which holds only while cell i stands for song i.
            // Imports and deletions keep the two lists in step for the same reason.
            if (profile && profile->IsSongLocked(static_cast<int>(i))) cell->Lock();
            else cell->UnLock();
            cell->SetReferenceObject(Audio, Particle);
            ConnectCell(*cell);
            mObjectSongs.push_back(cell);
        }
    }
    BuildPrivacy(*this, *ScrollContent);
    // Raised last, because OnEnable, Update and the import all take this flag to mean that the
    // cells exist. It is raised for a null song list too, which leaves the import entry and the
    // privacy row.
    mIsStarted = true;
}

void MainMenu::UnLockSong(int index, std::string_view location)
{
    SelectSong* cell = GetCell(index);
    if (!cell) {
        Log::Warning("MainMenu: no song ", index, " to unlock");
        return;
    }
    // The unlock is shown and stored first, then the game gets the song's index and location, and
    // the event goes out last so that its handlers find all of it in place.
    cell->UnLock();
    if (::ProfileMgr* profile = Profile()) profile->UnlockSong(index);
    GameMgr& game = Game();
    game.SetSongIndex(index);
    std::string where(location);
    // The location records how the song was unlocked: song 4 with a diamond price adds " Unlock
    // With Diamond", one without a price or without info adds " Unlock With Ad". Song 0 adds
    // nothing, as FirstShow unlocks it without either.
    if (index != 0) where += cell->GetSongInfo() && cell->GetSongInfo()->Diamond > 0 ? " Unlock With Diamond" : " Unlock With Ad";
    game.SetSongLocation(where);
    game.GetViews().SendGameEvent(GameEvents::SELECT_SONG);
}

void MainMenu::TagSelected(int index)
{
    SelectSong* cell = GetCell(index);
    if (!cell || !cell->GetSongInfo()) return;
    std::string tag = cell->GetSongInfo()->Tag;
    // The comparison ignores case, so "NEW" and "New" count as well. Songs with a different tag
    // keep it.
    for (char& ch : tag) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (tag != "new") return;
    // With a profile the change goes through it; without one the song's own tag is changed, so the
    // mark doesn't come back in this run. The cell is updated in both cases.
    if (::ProfileMgr* profile = Profile()) profile->TagSelected(index);
    else cell->GetSongInfo()->Tag = "hidden";
    cell->SetTag("hidden");
}

void MainMenu::SetSongHightLight(int index, bool isHighlight)
{
    if (SelectSong* cell = GetCell(index)) cell->SetHighlight(isHighlight);
}

void MainMenu::RefreshSongProgressInfo(int index)
{
    SelectSong* cell = GetCell(index);
    if (cell && cell->GetSongInfo()) cell->SetStar(cell->GetSongInfo()->Star);
}

void MainMenu::SetImportSongFree(bool value)
{
    // The entry decides how its row looks, so the tags are switched directly only when there is no
    // entry.
    if (ImportEntry) {
        ImportEntry->SetFree(value);
        return;
    }
    if (ImportSongFree) ImportSongFree->SetActive(value);
    if (ImportSongVideo) ImportSongVideo->SetActive(!value);
}

void MainMenu::DeleteSong()
{
    if (!mSongDelete) return;
    SelectSong* cell = mSongDelete;
    // Cleared before the work starts, so a second call finds nothing to delete and no pointer to
    // the destroyed cell remains.
    mSongDelete = nullptr;
    // Held by value: the song is still needed after the profile has dropped it, and its note cache
    // is deleted by its ID.
    const SongInfoPtr song = cell->GetSongInfo();
    ::ProfileMgr* profile = Profile();
    // Asked before the profile deletes the song, since that may change which song counts as the
    // last one.
    const bool wasLast = song && profile && profile->LastSongId() == song->ID;
    cell->StopListen();
    std::erase(mObjectSongs, cell);
    if (song && profile) profile->DeleteSong(song);
    // Its notes go with it: the same file imported again is analysed afresh.
    if (song && SongCategory::IsMySong(song->Category)) SongImport::DeleteNoteCache(song->ID);
    GetScene().Destroy(&cell->GetGameObject());
    // Quick play needs a song to point at, so the first cell takes over when the last played song
    // goes. wasLast is true only with a profile, which is why the profile is used below without a
    // check.
    if (wasLast && !mObjectSongs.empty() && mObjectSongs.front()->GetSongInfo()) {
        SelectSong& first = *mObjectSongs.front();
        if (QuickPlayTitle) QuickPlayTitle->SetText(Upper(first.GetSongInfo()->Name));
        profile->SetLastSongId(first.GetSongInfo()->ID);
        Listen(first);
    }
}

// [SECTION] Menu operations

void MainMenu::OnTabSelect(const std::string& tab)
{
    for (SelectSong* cell : mObjectSongs) {
        const SongInfoPtr& song = cell->GetSongInfo();
        // The tab's name is searched for inside the category, so a song whose category text names
        // several tabs shows under each of them. The match is case-sensitive, and an empty name
        // matches each song that has info. The import and privacy rows are not cells and stay.
        cell->GetGameObject().SetActive(song && song->Category.find(tab) != std::string::npos);
    }
    // The new selection may be shorter than the old one, so the list goes back to its top instead
    // of staying at an offset past its end.
    if (ScrollView) ScrollView->SetScrollOffset(0.0f);
}

void MainMenu::Play(SelectSong& cell)
{
    // A cell that can't be played or has no song changes nothing: the highlight and the game's
    // current song stay as they were.
    if (!cell.IsCanPlay() || !cell.GetSongInfo()) return;
    for (SelectSong* other : mObjectSongs) other->SetHighlight(false);
    // The game learns the song before the cell starts it. It is found by its info, so this doesn't
    // depend on the cell's position.
    Game().SetSongIndexByInfo(*cell.GetSongInfo());
    cell.Play(LOCATION);
    cell.SetHighlight(true);
}

void MainMenu::PlayFree(SelectSong& cell)
{
    if (cell.IsLocked()) return;
    RectTransform* rect = cell.GetComponent<RectTransform>();
    SelectSong* target = &cell;
    // A second tap during the squeeze drops the running tweens together with their callbacks, so
    // the song starts once, after the last tap.
    Tweens::Kill(&cell.GetTransform());
    // Two quick squeezes, then the song: the press reads as a press even though the list moves on at once.
    UiTweens::Scale(*rect, 0.8f, 0.15f).SetEase(Ease::IN_SINE).SetTarget(&cell.GetTransform()).OnComplete([this, rect, target] {
        UiTweens::Scale(*rect, 0.85f, 0.15f).SetEase(Ease::IN_SINE).SetTarget(&target->GetTransform()).OnComplete([this, rect, target] {
            // The second squeeze ends at 0.85, so the scale has to be put back by hand, or the
            // cell would stay small.
            rect->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
            Play(*target);
        });
    });
}

void MainMenu::Listen(SelectSong& cell)
{
    const SongInfoPtr& chosen = cell.GetSongInfo();
    for (SelectSong* other : mObjectSongs) {
        // Cells are compared by song ID as well as by pointer: another cell showing the same song
        // keeps its highlight and its preview.
        if (other == &cell || (chosen && other->GetSongInfo() && other->GetSongInfo()->ID == chosen->ID)) continue;
        other->SetHighlight(false);
        other->StopListen();
    }
    cell.SetHighlight(true);
    cell.Listen();
    // The loudness range starts over for each preview. The minimum starts far too high and the
    // maximum at zero, so the first measured level replaces both.
    m_AverageMin = 9999.0f;
    m_AverageMax = 0.0f;
}

void MainMenu::StopListen()
{
    for (SelectSong* cell : mObjectSongs) cell->StopListen();
}

void MainMenu::OnFileSelect(const std::string& path)
{
    if (!mIsStarted || !ScrollContent) {
        Log::Warning("MainMenu: not importing '", path, "': the song list is not built yet");
        return;
    }
    const SongInfoPtr song = SongImport::MakeSongInfo(path);
    if (!song) return;                                       // logged: nothing was made
    ::ProfileMgr* profile = Profile();
    for (SelectSong* other : mObjectSongs)
        if (other->GetSongInfo() && other->GetSongInfo()->ID == song->ID) {
            Log::Info("MainMenu: '", path, "' is already in the song list");
            return;
        }
    SelectSong* cell = SelectSong::Build(*ScrollContent);
    cell->GetTransform().SetSiblingIndex(1);                  // right after the import entry
    cell->SetSongInfo(song);
    cell->SetReferenceObject(Audio, Particle);
    cell->SetTag(song->Tag);
    cell->UnLock();
    // Has to follow SetSongInfo, because ConnectCell reads the song's category to decide what a
    // tap on the cell does.
    ConnectCell(*cell);
    // Cell i shows song i: both lists take the new song first.
    mObjectSongs.insert(mObjectSongs.begin(), cell);
    if (profile) profile->AddSong(song);
    // The free import is used up only here, once the song is in the list; a file that gave no song
    // leaves it available.
    if (profile && profile->ImportSongFree()) {
        profile->SetImportSongFree(false);
        SetImportSongFree(false);
    }
    // The shake has the cell's transform as its target, the same one PlayFree kills, so a tap
    // there ends it. The link ties it to the cell's object, which can be deleted while the shake
    // still runs.
    Tweens::Shake(cell->GetTransform(), Tween::CHANNEL::ROTATION, IMPORTED_SHAKE_TIME, {0.0f, 0.0f, 2.0f}, 10, 90.0f, false, false)
        .SetTarget(&cell->GetTransform())
        .SetLink(cell->GetGameObject());
    Game().TrackingSongImport(song);
    Log::Info("MainMenu: imported '", song->Name, "' as ", song->ID);
}

void MainMenu::OnFileDropped(const std::string& path)
{
    // A drop can arrive at a moment when the import button could not be pressed. The list has to
    // exist, the menu has to be active, and the views have to report it as the current one.
    if (!mIsStarted || !GetGameObject().IsActiveInHierarchy() || !Game().GetViews().IsMainMenuActive()) {
        Log::Info("MainMenu: a file dropped away from the song list is not imported");
        return;
    }
    ::ProfileMgr* profile = Profile();
    // Without a profile the import counts as not free, so the drop falls through to the gate
    // below.
    if (profile && profile->ImportSongFree()) {
        OnFileSelect(path);
        return;
    }
    // Not free: the same gate as the import entry; the file is not taken on the way.
    Log::Info("MainMenu: the free import is used; '", path, "' is not imported");
    Game().ImportSong();
}

std::string MainMenu::PathToID(std::string_view value) { return SongImport::PathToID(value); }

SongInfoPtr MainMenu::GetSongToDelete() const { return mSongDelete ? mSongDelete->GetSongInfo() : nullptr; }

void MainMenu::ShowDeleteSong(SelectSong& cell)
{
    // Set before the event, because its handlers may ask GetSongToDelete. The choice stays until
    // DeleteSong takes it or another cell replaces it.
    mSongDelete = &cell;
    Game().GetViews().SendGameEvent(GameEvents::SHOW_DELETE_SONG);
}

// Say the number counts from 10 to 30 and shows 20 when the balance becomes 50: the new count runs
// from 20 to 50, where mDiamondDisplay would have made it jump to 30 first. The old tween is
// killed so that two don't write the same text. Unscaled time keeps it counting while the game's
// time stands still.
void MainMenu::RefreshDiamond(int diamond)
{
    // A count still running goes on from where it stands, so the number never jumps back.
    mDiamondCurrent = mDiamondTween && Tweens::IsPlaying(mDiamondTween) ? static_cast<int>(std::lround(mDiamondCounting))
                                                                          : mDiamondDisplay;
    if (mDiamondTween) Tweens::Kill(mDiamondTween);
    mDiamondCounting = static_cast<float>(mDiamondCurrent);
    mDiamondTween = Tweens::To([this] { return mDiamondCounting; },
                               [this](float value) {
                                   mDiamondCounting = value;
                                   SetDiamondText(static_cast<int>(std::lround(value)));
                               },
                               static_cast<float>(diamond), DIAMOND_COUNT_TIME)
                        .SetEase(Ease::LINEAR)
                        .SetUnscaled()
                        .SetLink(GetGameObject())
                        .GetId();
}

void MainMenu::DoShakeButtonShop()
{
    if (!ButtonShop) return;
    Transform& shop = ButtonShop->GetTransform();
    // Each shake starts the next one when it completes, so it goes on until the tweens on the
    // shop's transform are killed. UpdateBadge does that when no reward is left, and OnDestroy
    // when the menu goes.
    Tweens::ShakePosition(shop, SHOP_SHAKE_TIME, 10.0f, 10, 90.0f, false, true)
        .SetTarget(&shop)
        .SetLink(ButtonShop->GetGameObject())
        .OnComplete([this] { DoShakeButtonShop(); });
}

void MainMenu::SetupChallengeCountDown()
{
    ::ProfileMgr* profile = Profile();
    const int64_t challengeTime = profile ? profile->ChallengeTime() : 0;
    // Cleared first, so a wait left from an earlier showing doesn't go on when the challenge is
    // free again.
    mIsCountingDown = false;
    if (challengeTime > 0) {
        // NowSeconds, when set, replaces the system clock, so the wait can be checked at a chosen
        // time.
        const int64_t now = NowSeconds ? NowSeconds()
                                       : std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::system_clock::now().time_since_epoch()).count();
        // With a wait of 1800 s, a challenge at 1000000 and the time now 1000600, 1200 s are left
        // and the label reads "20:00". At zero or below, the button is open again.
        const int64_t left = Config::Remote.Challenge.TimeCountDown + challengeTime - now;
        if (left > 0) {
            if (ButtonChallenge) ButtonChallenge->Interactable = false;
            if (ChallengeCountDown) ChallengeCountDown->SetActive(true);
            // The clock is read once per showing. From here UpdateCountDown subtracts the time
            // passed in frames, and the next showing measures against the clock again.
            mCountDownStart = static_cast<int>(left);
            mCountDownElapsed = 0.0;
            mIsCountingDown = true;
            SetCountDownText(mCountDownStart);
            return;
        }
    }
    if (ButtonChallenge) ButtonChallenge->Interactable = true;
    if (ChallengeCountDown) ChallengeCountDown->SetActive(false);
}

void MainMenu::CheckAndShowEvent()
{
    if (ButtonLuckyEvent) ButtonLuckyEvent->GetGameObject().SetActive(false);
}

void MainMenu::OnCheatPress(int button)
{
    // Presses have to match the code in order. A wrong one clears the progress and is not itself
    // taken as the first step of a new try.
    if (CHEAT_CODE[static_cast<size_t>(mCheatIndex)] != button) {
        mCheatIndex = 0;
        return;
    }
    if (++mCheatIndex < static_cast<int>(CHEAT_CODE.size())) return;
    // Back to zero, so the next press doesn't read past the end of the code and the sequence can
    // be entered again.
    mCheatIndex = 0;
    Game().GetViews().SendGameEvent(GameEvents::ENABLE_CHEAT);
}

SelectSong* MainMenu::GetCell(int index) const
{
    // An index outside the list gives null, including a negative one from a failed search, so
    // callers test the cell and not the index.
    return index >= 0 && index < static_cast<int>(mObjectSongs.size()) ? mObjectSongs[static_cast<size_t>(index)] : nullptr;
}

void MainMenu::FormatCountDown(int seconds, char (&out)[8])
{
    if (seconds < 0) seconds = 0;
    // Both parts stay below 60, so the text is always five characters and fits the buffer of
    // eight: 125 s gives "02:05", and a negative value gives "00:00".
    std::snprintf(out, sizeof(out), "%02d:%02d", (seconds / 60) % 60, seconds % 60);
}

// [SECTION] Frame

void MainMenu::UpdateDisk()
{
    if (!Audio || !Disk || !DiskLight) return;
    Audio->GetSpectrumData(mSpectrum, 0, FFTWindow::BLACKMAN);
    // The mean over the spectrum's bins, times 1000 to bring it to a handy size: a mean of 0.002
    // gives a level of 2.
    const float level = std::accumulate(mSpectrum.begin(), mSpectrum.end(), 0.0f) / SPECTRUM_SIZE * 1000.0f;
    m_AverageMin = std::min(m_AverageMin, level);
    m_AverageMax = std::max(m_AverageMax, level);
    // Levels up to 0.1 count as silence: the disk stands still and the light goes back to its
    // normal size.
    if (level > 0.1f) {
        Disk->SetRotation(Disk->GetRotation() - 1.0f);
        // Right after Listen the minimum and the maximum are the same level, and 1 stands in to
        // avoid dividing by zero. Later, a level of 3 in a range from 1 to 5 gives 3 / 4 * 0.5 +
        // 0.9 = 1.275 as the light's scale.
        const float range = m_AverageMax > m_AverageMin ? m_AverageMax - m_AverageMin : 1.0f;
        const float s = level / range * 0.5f + 0.9f;
        DiskLight->GetTransform().SetLocalScale({s, s, 1.0f});
    } else {
        DiskLight->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

void MainMenu::UpdateImpressions()
{
    if (!ScrollView || !ScrollContent) return;
    const float contentY = ScrollView->GetScrollOffset();
    for (SelectSong* cell : mObjectSongs) {
        // Cells lie at negative y, and adding the scroll offset gives their place under the list's
        // top. A cell at -1500 is at -900 when scrolled by 600, inside the band of 980; unscrolled
        // it is below the band and is reset.
        const float y = cell->GetComponent<RectTransform>()->GetAnchoredPosition().y + contentY;
        // Inactive cells are reset too, because a tab can hide a cell whose last position still
        // lies within the band.
        if (y > 0.0f || y < -VISIBLE_BAND || !cell->GetGameObject().IsActiveSelf()) cell->ResetTrackerImpression();
    }
}

void MainMenu::UpdateBadge()
{
    ::ProfileMgr* profile = Profile();
    if (!profile || !ButtonShopBadge) return;
    const int count = profile->RewardCompleteCount();
    if (count > 0) {
        // This runs each frame, but the shake may start only when the badge first appears: another
        // start per frame would pile up shakes that each repeat themselves.
        if (!mIsBadgeShown) {
            mIsBadgeShown = true;
            ButtonShopBadge->GetGameObject().SetActive(true);
            DoShakeButtonShop();
        }
        // Set on each frame while rewards wait, so the number follows the count even when the
        // badge is already up.
        ButtonShopBadge->SetBadge(count);
    } else if (mIsBadgeShown) {
        mIsBadgeShown = false;
        ButtonShopBadge->GetGameObject().SetActive(false);
        if (ButtonShop) Tweens::Kill(&ButtonShop->GetTransform());
    }
}

void MainMenu::UpdateCountDown()
{
    if (!mIsCountingDown) return;
    mCountDownElapsed += Time::UnscaledDeltaTime();
    // Full seconds passed are taken off the start: 90 with 30.5 s elapsed shows 60. The tiny
    // addition makes up for rounding in the summed frame times, so a sum just under a whole second
    // counts as that second.
    const int value = std::max(0, mCountDownStart - static_cast<int>(std::floor(mCountDownElapsed + 1e-6)));
    // The text is rebuilt only when the shown second changes, not on each frame.
    if (value != mChallengeCountDown) SetCountDownText(value);
    if (value > 0) return;
    mIsCountingDown = false;
    if (ButtonChallenge) ButtonChallenge->Interactable = true;
    if (ChallengeCountDown) ChallengeCountDown->SetActive(false);
}

// [SECTION] Helpers

void MainMenu::FirstShow()
{
    // Raised before the calls below, so an OnEnable they might cause doesn't run the first showing
    // again.
    mIsFirstShowDone = true;
    if (::ProfileMgr* profile = Profile(); profile && profile->FirstLaunch()) {
        // Cleared before the song starts, so the next showing of the menu counts as a normal one
        // and previews the last song.
        profile->SetFirstLaunch(false);
        Game().GetTracking().Track1st("start_game");
        UnLockSong(0, LOCATION);
    }
}

::ProfileMgr* MainMenu::Profile() const { return ProfileMgr ? ProfileMgr : Game().ProfileMgr; }
::SongMgr* MainMenu::Songs() const { return SongMgr ? SongMgr : Game().SongMgr; }

int MainMenu::LastSongIndex() const
{
    ::SongMgr* songs = Songs();
    ::ProfileMgr* profile = Profile();
    // Without both managers the first song stands in for the last one.
    return songs && profile ? songs->GetSongIndexById(profile->LastSongId()) : 0;
}

void MainMenu::ConnectCell(SelectSong& cell)
{
    // The listeners keep a plain pointer to the cell. They sit on the cell's own buttons, so they
    // belong to the object they point to.
    SelectSong* target = &cell;
    if (cell.m_Play) cell.m_Play->AddClickListener([this, target] { Play(*target); });
    // The unlock button goes through Play as well, so its press also depends on IsCanPlay and is
    // handled in the cell's own Play.
    if (cell.m_Unlock) cell.m_Unlock->AddClickListener([this, target] { Play(*target); });
    if (cell.m_Listen) cell.m_Listen->AddClickListener([this, target] { Listen(*target); });
    if (!cell.m_Cell) return;
    // The choice is made once, when the cell is connected: a tap on an imported song's cell offers
    // to delete it, and a tap on another cell plays the song unless it is locked.
    if (cell.GetSongInfo() && SongCategory::IsMySong(cell.GetSongInfo()->Category))
        cell.m_Cell->AddClickListener([this, target] { ShowDeleteSong(*target); });
    else
        cell.m_Cell->AddClickListener([this, target] { PlayFree(*target); });
}

void MainMenu::SetDiamondText(int value)
{
    std::snprintf(mDiamondBuffer, sizeof(mDiamondBuffer), "%d", value);
    if (ObjectDiamond) ObjectDiamond->SetText(mDiamondBuffer);
}

void MainMenu::SetCountDownText(int value)
{
    // Remembers the shown second, which UpdateCountDown compares with to skip frames where nothing
    // changes.
    mChallengeCountDown = value;
    FormatCountDown(value, mCountDownBuffer);
    if (ChallengeCountDownText) ChallengeCountDownText->SetText(mCountDownBuffer);
}
