/*
 * Builds the main menu, the in-game display, the win and lose views and the pause popup in code,
 * and fills them with the values the session passes in. Each view's Build wires its buttons and
 * leaves the view switched off until it is shown. Most buttons only send a GameEvents message,
 * leaving the flow between screens to its listeners, while pausing, resuming and giving up call
 * GameMgr directly. The pause popup is registered with the PopupDatabase as a builder function
 * instead of being made here at once.
 */
#include "game/screens/StandInViews.h"

#include <algorithm>
#include <string>
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/core/GameEvents.h"
#include "game/data/ProfileMgr.h"
#include "game/data/SongMgr.h"
#include "game/screens/GameEventMgr.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/ScreenReport.h"
#include "game/session/GameMgr.h"
#include "game/session/ISessionTracking.h"

namespace SK = ScreenKit;

namespace {

// The root is returned active, so the screen component added next gets its first OnEnable inside
// Build; Shown discounts that one. Each Build then switches the root off as its last step.
RectTransform* ViewRoot(Transform& canvasRoot, const char* name)
{
    RectTransform* root = Canvas::CreateNode(name, canvasRoot);
    root->Stretch();
    root->GetGameObject().AddComponent<View>();
    return root;
}

// The first enable happens while the scene is built; later ones mean the view was shown.
bool Shown(bool& started, std::string_view screen)
{
    if (!started) {
        started = true;
        return false;
    }
    // An empty name still counts as shown but adds nothing to the screen report.
    if (!screen.empty()) ScreenReport::AddScreen(screen);
    return true;
}

// Looked up at each use instead of being kept; the result can be null, so callers check it before
// use.
PopupDatabase* Popups() { return SceneManager::FindObjectOfType<PopupDatabase>(); }

Text* Caption(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position, float textSize,
              const Color& color, const std::string& value = "")
{
    RectTransform* node = SK::Node(parent, name, anchor, size, position);
    Text* text = SK::Label(node->GetTransform(), value, textSize, color);
    // Only white text gets a shadow; for other colours it is set fully transparent.
    text->ShadowColor = color == Color::White() ? SK::SHADOW : Color{0, 0, 0, 0};
    return text;
}

} // namespace

// [SECTION] MainMenu

MainMenu* MainMenu::Build(Transform& canvasRoot)
{
    RectTransform* root = ViewRoot(canvasRoot, "MainMenu");
    MainMenu* menu = root->GetGameObject().AddComponent<MainMenu>();
    SK::Panel(*root, SK::SKY_TOP, SK::SKY_BOTTOM, 0.0f, false);
    Caption(root->GetTransform(), "Title", {0.5f, 1.0f}, {1000.0f, 160.0f}, {0.0f, -150.0f}, 120.0f, Color::White(), "Tumbleroo");
    RectTransform* list = SK::Node(root->GetTransform(), "Songs", {0.5f, 1.0f}, {960.0f, 1200.0f}, {0.0f, -860.0f});
    // CreateSongList puts its cells under this node and does nothing more than clear the old ones
    // while it is null.
    menu->ScrollView = &list->GetGameObject().GetTransform();
    Button* play = SK::Pill(root->GetTransform(), "Play", {0.5f, 0.0f}, {620.0f, 170.0f}, {0.0f, 260.0f}, SK::GREEN_TOP,
                            SK::GREEN_BOTTOM, "PLAY");
    menu->QuickPlayTitle = Caption(play->GetTransform(), "QuickPlayTitle", {0.5f, 0.0f}, {600.0f, 50.0f},
                                   {0.0f, -40.0f}, 36.0f, Color::White());
    // GameMgr and the last song are read at the press, not at build time, so the button follows
    // whatever was played since.
    play->AddClickListener([menu] {
        GameMgr* game = GameMgr::Instance();
        menu->PlaySong(game->GetLastSongIndex(), "Main Menu");
    });
    Button* privacy = SK::Pill(root->GetTransform(), "Privacy", {0.5f, 0.0f}, {420.0f, 120.0f}, {0.0f, 90.0f}, SK::DIM, SK::DIM,
                               "Privacy", 40.0f);
    privacy->AddClickListener([] { GameEventMgr::SendEvent(GameEvents::PRIVACY); });
    root->GetGameObject().SetActive(false);
    return menu;
}

// The event carries only the location, not the song, so the index has to be stored in GameMgr
// before the event goes out.
void MainMenu::PlaySong(int index, std::string_view location)
{
    GameMgr::Instance()->SetSongIndex(index);
    GameEventMgr::SendEventWithLocation(GameEvents::SELECT_SONG, location);
}

// Can be called again at any time: the old cells are destroyed first, and a null list simply
// leaves the menu without songs.
void MainMenu::CreateSongList(const SongInfoListPtr& songs)
{
    for (GameObject* cell : mObjectSongs) SceneManager::Active().Destroy(cell);
    mObjectSongs.clear();
    if (!songs || !ScrollView) return;
    // Eight is what fits. Cells 136 high at steps of 150 leave gaps of 14, and the eighth is
    // centred at -1130, so it ends at -1198 in a list 1200 high.
    const size_t shown = std::min<size_t>(songs->size(), 8);
    for (size_t i = 0; i < shown; ++i) {
        const SongInfoPtr& song = (*songs)[i];
        // A null entry leaves its place empty; the cells after it keep their positions and
        // indexes, since both come from i.
        if (!song) continue;
        const std::string name = "Song_" + song->ID;
        RectTransform* cell = SK::Node(*ScrollView, name.c_str(), {0.5f, 1.0f}, {940.0f, 136.0f},
                                       {0.0f, -80.0f - 150.0f * static_cast<float>(i)});
        SK::Panel(*cell, Color::White(), SK::Hex(0xF1ECFF), 36.0f, true);
        RectTransform* label = SK::Node(cell->GetTransform(), "Name", {0.0f, 0.5f}, {640.0f, 100.0f}, {360.0f, 0.0f});
        SK::Label(label->GetTransform(), song->Name, 48.0f, SK::INK, Text::ALIGN::LEFT);
        // The position in `songs` is what PlaySong hands to SetSongIndex, so the list must be in
        // the order GameMgr counts songs in.
        const int index = static_cast<int>(i);
        Button* play = SK::RoundButton(cell->GetGameObject().GetTransform(), "Play", {1.0f, 0.5f}, 120.0f,
                                       {-80.0f, 0.0f}, SK::GREEN_TOP, SK::GREEN_BOTTOM);
        SK::Icon(play->GetTransform(), ICON_PLAY, {0.5f, 0.5f}, {56.0f, 56.0f}, {6.0f, 0.0f}, Color::White());
        play->AddClickListener([this, index] { PlaySong(index, "Main Menu"); });
        mObjectSongs.push_back(&cell->GetGameObject());
    }
}

void MainMenu::TagSelected(int) {}
void MainMenu::SetSongHightLight(int, bool) {}
void MainMenu::RefreshSongProgressInfo(int) {}
void MainMenu::DeleteSong() {}

void MainMenu::OnEnable()
{
    if (!Shown(mIsStarted, "MainMenu")) return;
    GameMgr* game = GameMgr::Instance();
    if (QuickPlayTitle && SongMgr) {
        // With no last song the title is set to empty text, which also clears a name shown
        // earlier.
        const SongInfoPtr last = SongMgr->GetSong(game->GetLastSongIndex());
        std::string title = last ? last->Name : std::string();
        // The lambda takes unsigned char because toupper is undefined for negative values, which a
        // plain char can hold in names beyond ASCII.
        std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::toupper(c); });
        QuickPlayTitle->SetText(title);
    }
    // The very first launch goes straight into the first song.
    if (ProfileMgr && ProfileMgr->FirstLaunch()) {
        // Cleared before the song starts, so coming back to the menu does not launch the first
        // song again.
        ProfileMgr->SetFirstLaunch(false);
        game->GetTracking().Track1st("start_game");
        PlaySong(0, "Main Menu");
    }
}

// [SECTION] Ingame

Ingame* Ingame::Build(Transform& canvasRoot)
{
    RectTransform* root = ViewRoot(canvasRoot, "Ingame");
    Ingame* hud = root->GetGameObject().AddComponent<Ingame>();
    // A soft band behind the top row keeps the numbers readable over the bright road.
    RectTransform* band = SK::Node(root->GetTransform(), "TopBand", {0.5f, 1.0f}, {1080.0f, 300.0f}, {0.0f, -150.0f});
    // Takes no raycasts, so touches meant for steering are not caught by the band.
    SK::Panel(*band, SK::Hex(0x2B1A5E, 0.35f), SK::Hex(0x2B1A5E, 0.0f), 0.0f, false)->RaycastTarget = false;
    hud->Score = Caption(root->GetTransform(), "Score", {0.5f, 1.0f}, {600.0f, 130.0f}, {0.0f, -180.0f}, 110.0f, Color::White(), "0");
    hud->Combo = Caption(root->GetTransform(), "Combo", {0.5f, 1.0f}, {600.0f, 80.0f}, {0.0f, -270.0f}, 56.0f, SK::GOLD_TOP);
    hud->Lives = Caption(root->GetTransform(), "Lives", {0.0f, 1.0f}, {300.0f, 80.0f}, {190.0f, -90.0f}, 52.0f, Color::White());
    hud->Diamonds = Caption(root->GetTransform(), "Diamonds", {1.0f, 1.0f}, {240.0f, 80.0f}, {-300.0f, -90.0f}, 52.0f, SK::CYAN, "0");

    RectTransform* track = SK::Node(root->GetTransform(), "IngameProgress", {0.5f, 1.0f}, {700.0f, 30.0f}, {0.0f, -340.0f});
    SK::Panel(*track, SK::DIM, SK::DIM, 15.0f, false)->RaycastTarget = false;
    RectTransform* fill = SK::Node(track->GetTransform(), "Fill", {0.0f, 0.5f}, {700.0f, 30.0f});
    // Replaces the fixed size given above: the anchors span the whole track and a zero SizeDelta
    // adds nothing, so the fill matches the track's size.
    fill->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    fill->SizeDelta = {0.0f, 0.0f};
    Image* fillImage = SK::Panel(*fill, SK::GOLD_TOP, SK::GOLD_BOTTOM, 15.0f, false);
    fillImage->RaycastTarget = false;
    hud->Progress = track->GetGameObject().AddComponent<ProgressBar>();
    hud->Progress->Fill = fillImage;
    for (int i = 0; i < STAR_COUNT; ++i) {
        // The icons stand where SetProgress awards them: on a 700-wide track at 280, 490 and 700.
        // The two formulas must change together.
        const float at = 0.4f + 0.3f * static_cast<float>(i);
        Image* star = SK::Icon(track->GetTransform(), ICON_STAR, {at, 0.5f}, {70.0f, 70.0f}, {0.0f, 0.0f}, SK::STAR_ON);
        hud->Stars[i] = &star->GetGameObject();
        hud->Stars[i]->SetActive(false);
    }

    // Caption answers the Text, so this steps up to its parent object, and that is what
    // ShowTutorial and HideTutorial switch.
    hud->TouchHint = &Caption(root->GetTransform(), "TouchHint", {0.5f, 0.0f}, {900.0f, 100.0f}, {0.0f, 420.0f}, 64.0f, Color::White(),
                              "Hold to roll, slide to steer")->GetGameObject().GetTransform().GetParent()->GetGameObject();
    hud->TouchHint->SetActive(false);

    Button* pause = SK::RoundButton(root->GetTransform(), "Pause", {1.0f, 1.0f}, 130.0f, {-90.0f, -90.0f}, SK::DIM, SK::DIM);
    // Two bars 16 wide, centred 14 to either side, leave a gap of 12 and form the pause sign. They
    // take no raycasts, so a press on them reaches the button.
    SK::Node(pause->GetTransform(), "BarLeft", {0.5f, 0.5f}, {16.0f, 50.0f}, {-14.0f, 0.0f})
        ->GetGameObject().AddComponent<Image>()->RaycastTarget = false;
    SK::Node(pause->GetTransform(), "BarRight", {0.5f, 0.5f}, {16.0f, 50.0f}, {14.0f, 0.0f})
        ->GetGameObject().AddComponent<Image>()->RaycastTarget = false;
    pause->AddClickListener([hud] { hud->TogglePause(); });
    root->GetGameObject().SetActive(false);
    return hud;
}

void Ingame::SetScore(int score)
{
    if (Score) Score->SetText(std::to_string(score));
}

void Ingame::SetCombo(int combo)
{
    // A combo of 0 or 1 empties the text; the first shown is "Combo x2".
    if (Combo) Combo->SetText(combo > 1 ? "Combo x" + std::to_string(combo) : std::string());
}

void Ingame::InitLife(const BallSprite&) {}

void Ingame::SetLife(int count)
{
    if (Lives) Lives->SetText("Lives " + std::to_string(count));
}

void Ingame::SetProgress(float value)
{
    // Exactly 0 starts the stars over, so a new song must report 0 first. At other values mStar
    // only grows, and a star once earned stays lit even if the progress drops.
    if (value == 0.0f) mStar = 0;
    if (Progress) Progress->SetValue(value);
    // Stars at 0.4, 0.7 and 1.0 of the song.
    while (mStar < STAR_COUNT && value >= 0.4f + 0.3f * static_cast<float>(mStar)) ++mStar;
    for (int i = 0; i < STAR_COUNT; ++i)
        if (Stars[i]) Stars[i]->SetActive(i < mStar);
}

void Ingame::AddDiamond(glm::vec3, int currentDiamond)
{
    if (Diamonds) Diamonds->SetText(std::to_string(currentDiamond));
}

void Ingame::ShowTutorial()
{
    if (TouchHint) TouchHint->SetActive(true);
}

void Ingame::HideTutorial()
{
    if (TouchHint) TouchHint->SetActive(false);
}

void Ingame::OnEnable()
{
    if (!Shown(mIsStarted, "Ingame")) return;
    // AddDiamond writes the count only when it is called, so the number is read afresh each time
    // the view is shown.
    if (Diamonds) Diamonds->SetText(std::to_string(GameMgr::Instance()->GetDiamondReward()));
}

// The popup's visibility serves as the paused state: if it is up, hide it and resume, otherwise
// pause and show it. The popup's own Resume button does the same hide and resume, so the two stay
// in step.
void Ingame::TogglePause()
{
    PopupDatabase* popups = Popups();
    GameMgr* game = GameMgr::Instance();
    if (popups && popups->IsVisible(PopupGiveUp::NAME)) {
        popups->Hide(PopupGiveUp::NAME);
        game->Resume();
        return;
    }
    game->Pause();
    if (popups) popups->Show(PopupGiveUp::NAME);
}

void Ingame::Update()
{
    if (!Input::BackKeyDown()) return;
    GameMgr* game = GameMgr::Instance();
    // During the tutorial the back key dismisses the tutorial instead of pausing. This calls the
    // session's HideTutorial, not this view's method of the same name.
    if (game->IsTutorial()) game->HideTutorial();
    else TogglePause();
}

// [SECTION] YouWin

YouWin* YouWin::Build(Transform& canvasRoot)
{
    RectTransform* root = ViewRoot(canvasRoot, "YouWin");
    YouWin* result = root->GetGameObject().AddComponent<YouWin>();
    SK::Panel(*root, SK::Hex(0x5A3CD8, 0.92f), SK::Hex(0xFF82B2, 0.92f), 0.0f, false);
    // The captions and buttons are anchored at fractions of the view's height with no vertical
    // offset, so they spread with the screen.
    result->Title = Caption(root->GetTransform(), "Title", {0.5f, 0.78f}, {1000.0f, 120.0f}, {0.0f, 0.0f}, 84.0f, Color::White());
    result->Score = Caption(root->GetTransform(), "Score", {0.5f, 0.64f}, {800.0f, 200.0f}, {0.0f, 0.0f}, 180.0f, Color::White(), "0");
    result->Info = Caption(root->GetTransform(), "Info", {0.5f, 0.54f}, {900.0f, 80.0f}, {0.0f, 0.0f}, 52.0f, SK::GOLD_TOP);
    Button* next = SK::Pill(root->GetTransform(), "NextSong", {0.5f, 0.36f}, {640.0f, 170.0f}, {0.0f, 0.0f}, SK::GREEN_TOP,
                            SK::GREEN_BOTTOM, "Next song");
    next->AddClickListener([] { GameEventMgr::SendEvent(GameEvents::NEXT_SONG); });
    // Retry and Home share one line: 300 wide and centred 170 to either side, they leave 40
    // between them.
    Button* retry = SK::Pill(root->GetTransform(), "Retry", {0.5f, 0.25f}, {300.0f, 140.0f}, {-170.0f, 0.0f}, SK::GOLD_TOP,
                             SK::GOLD_BOTTOM, "Retry");
    retry->AddClickListener([] { GameEventMgr::SendEvent(GameEvents::RETRY); });
    Button* home = SK::Pill(root->GetTransform(), "Home", {0.5f, 0.25f}, {300.0f, 140.0f}, {170.0f, 0.0f}, SK::PINK_TOP,
                            SK::PINK_BOTTOM, "Home");
    home->AddClickListener([] { GameEventMgr::SendEvent(GameEvents::HOME_FINISH); });
    root->GetGameObject().SetActive(false);
    return result;
}

void YouWin::SetInfo(std::string_view title, int score, int star, int diamond, const SongInfoPtr&)
{
    if (Title) Title->SetText(title);
    if (Score) Score->SetText(std::to_string(score));
    // For 3 stars and 12 diamonds this reads "3 stars   +12 diamonds".
    if (Info) Info->SetText(std::to_string(star) + " stars   +" + std::to_string(diamond) + " diamonds");
}

// The answer is dropped on purpose: Shown is called here for the screen report it makes from the
// second enable on.
void YouWin::OnEnable() { Shown(mIsStarted, "YouWin"); }

// The back key closes an open popup first and returns, so a single press cannot both close it and
// leave the results. With no popup up, it does what the Home button does, after reporting the
// press.
void YouWin::Update()
{
    if (!Input::BackKeyDown()) return;
    PopupDatabase* popups = Popups();
    if (popups && popups->IsAnyVisible()) {
        popups->HideLastOnBack();
        return;
    }
    GameMgr::Instance()->GetTracking().TrackingButtonBack("Result");
    GameEventMgr::SendEvent(GameEvents::HOME_FINISH);
}

// [SECTION] YouLose

YouLose* YouLose::Build(Transform& canvasRoot)
{
    RectTransform* root = ViewRoot(canvasRoot, "YouLose");
    YouLose* offer = root->GetGameObject().AddComponent<YouLose>();
    SK::Panel(*root, SK::Hex(0x2B1A5E, 0.8f), SK::Hex(0x2B1A5E, 0.8f), 0.0f, false);
    Caption(root->GetTransform(), "Title", {0.5f, 0.7f}, {1000.0f, 140.0f}, {0.0f, 0.0f}, 110.0f, Color::White(), "Continue?");
    offer->Info = Caption(root->GetTransform(), "Info", {0.5f, 0.6f}, {900.0f, 80.0f}, {0.0f, 0.0f}, 56.0f, Color::White());
    Button* go = SK::Pill(root->GetTransform(), "Continue", {0.5f, 0.45f}, {640.0f, 170.0f}, {0.0f, 0.0f}, SK::GREEN_TOP,
                          SK::GREEN_BOTTOM, "Continue");
    // The view neither resumes the game nor hides itself; both answers are left to whoever handles
    // the event.
    go->AddClickListener([] { GameEventMgr::SendEvent(GameEvents::CONTINUE); });
    Button* no = SK::Pill(root->GetTransform(), "NoThanks", {0.5f, 0.33f}, {420.0f, 130.0f}, {0.0f, 0.0f}, SK::DIM, SK::DIM,
                          "No thanks", 44.0f);
    no->AddClickListener([] { GameEventMgr::SendEvent(GameEvents::NO_THANKS); });
    root->GetGameObject().SetActive(false);
    return offer;
}

void YouLose::SetInfo(const SongInfoPtr&, float percent, int score)
{
    // `percent` is a fraction from 0 to 1, and the cast cuts off decimals instead of rounding:
    // 0.999 reads "99%", so an unfinished song does not claim 100%.
    if (Info) Info->SetText(std::to_string(static_cast<int>(percent * 100.0f)) + "%   " + std::to_string(score));
}

void YouLose::OnEnable() { Shown(mIsStarted, "YouLose"); }

// [SECTION] PopupGiveUp

void PopupGiveUp::Register(PopupDatabase& popups)
{
    // The database runs this builder with the popup and its content node. The lambda and both
    // click listeners hold `popups` by reference, so the database must outlive them.
    popups.Register(NAME, [&popups](Popup& popup, RectTransform& content) {
        popup.GetGameObject().AddComponent<PopupGiveUp>();
        RectTransform* panel = SK::PopupPanel(content.GetTransform(), {820.0f, 640.0f}, "Paused");
        Button* resume = SK::Pill(panel->GetTransform(), "Resume", {0.5f, 0.5f}, {560.0f, 160.0f}, {0.0f, 40.0f}, SK::GREEN_TOP,
                                  SK::GREEN_BOTTOM, "Resume");
        // Hides by name through the database, so IsVisible in TogglePause agrees at the next back
        // press.
        resume->AddClickListener([&popups] {
            popups.Hide(NAME);
            GameMgr::Instance()->Resume();
        });
        Button* giveUp = SK::Pill(panel->GetTransform(), "GiveUp", {0.5f, 0.5f}, {420.0f, 130.0f}, {0.0f, -150.0f}, SK::PINK_TOP,
                                  SK::PINK_BOTTOM, "Give up", 44.0f);
        giveUp->AddClickListener([&popups] {
            popups.Hide(NAME);
            GameMgr* game = GameMgr::Instance();
            // The pause is lifted before giving up, so GiveUp acts on a resumed session and not a
            // paused one.
            game->Resume();
            game->GiveUp();
        });
    });
}
