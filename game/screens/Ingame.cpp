/*
 * Shows the state of a run and turns pause requests into calls on GameMgr. Build lays out the
 * nodes, stores them in the public fields, connects them through Create and hands back an inactive
 * view. From then on each setter writes its value straight into a text, an icon or the bar, and
 * leaves out a field that is null. The life icons exist only after InitLife, so SetLife has
 * nothing to switch before it. The button, the back key and the app's own pause each pause the
 * game before the popup is shown.
 */
#include "game/screens/Ingame.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/View.h"
#include "game/config/Config.h"
#include "game/data/BallLooks.h"
#include "game/screens/Icons.h"
#include "game/screens/IngameProgress.h"
#include "game/screens/ScreenKit.h"
#include "game/session/GameMgr.h"

using namespace ScreenKit;

namespace {

constexpr float LIFE_SIZE = 74.0f;
// Score and combo places with a life row above them; Create moves both up when Life.Max is 1 and
// there is no row.
constexpr glm::vec2 SCORE_POSITION{0.0f, 715.0f};
constexpr glm::vec2 COMBO_POSITION{0.0f, 575.0f};
constexpr glm::vec2 LIVES_POSITION{0.0f, 960.0f};      // the top edge: the icons sit LIFE_Y below it
constexpr glm::vec2 PROGRESS_POSITION{470.0f, 180.0f};

// Writes `value` in decimal; no allocation, so counters can change every frame.
void SetNumber(Text& text, int value, std::string_view prefix = {})
{
    // The longest int takes 11 characters with its sign, so the prefix must stay within 21.
    char buffer[32];
    std::memcpy(buffer, prefix.data(), prefix.size());
    // to_chars writes no terminator, so the text's length comes from the end pointer.
    const auto end = std::to_chars(buffer + prefix.size(), buffer + sizeof(buffer), value).ptr;
    text.SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

// A text that grows into numbers without reallocating.
Text* CounterLabel(Transform& parent, float size, const Color& color)
{
    Text* text = Label(parent, "000000000000", size, color);
    text->SetText("0");
    return text;
}

void LifeTemplate(GameObject& object, const Color& color)
{
    RectTransform* rect = object.AddComponent<RectTransform>();
    rect->Place({0.5f, 0.5f}, {LIFE_SIZE, LIFE_SIZE});
    Image* image = object.AddComponent<Image>();
    image->Shape = Image::SHAPE::SPRITE;
    image->Sprite = ICON_BALL;
    image->SetColor(color);
    image->RaycastTarget = false;
}

} // namespace

// [SECTION] Builder

Ingame* Ingame::Build(Transform& canvasRoot)
{
    RectTransform* root = Canvas::CreateNode(std::string(NAME), canvasRoot);
    root->Stretch();
    GameObject& object = root->GetGameObject();
    object.AddComponent<View>();
    Ingame* hud = object.AddComponent<Ingame>();
    Transform& t = root->GetTransform();

    // Pause, top left.
    Button* pause = RoundButton(t, "Pause", {0.0f, 1.0f}, 132.0f, {112.0f, -112.0f}, Hex(0x8C6BFF), SKY_TOP);
    Icon(pause->GetTransform(), ICON_PAUSE, {0.5f, 0.5f}, {62, 62}, {0, 0}, Color::White());
    hud->ButtonGiveUp = pause;
    pause->KeyFocusable = false;      // the keys steer here; P or a gamepad's Start is the pause button

    // The diamond counter, top right: where flying diamonds land.
    RectTransform* counter = Node(t, "DiamondCounter", {1.0f, 1.0f}, {250, 104}, {-165.0f, -112.0f});
    Panel(*counter, DIM, DIM, 52, false)->RaycastTarget = false;
    Diamond(counter->GetTransform(), {0.0f, 0.5f}, 52, {58, 0});
    RectTransform* value = Node(counter->GetTransform(), "Value", {0.0f, 0.5f}, {140, 90}, {175, 0});
    hud->DiamondValue = CounterLabel(value->GetTransform(), 56, Color::White());
    hud->DiamondValue->Align = Text::ALIGN::LEFT;
    hud->DiamondContainer = counter;
    hud->DiamondTemplate = [](GameObject& diamond) {
        RectTransform* rect = diamond.AddComponent<RectTransform>();
        rect->Place({0.5f, 0.5f}, {64, 64});
        ScreenKit::Diamond(diamond.GetTransform(), {0.5f, 0.5f}, 56, {0, 0});
    };

    // Lives, score and combo down the middle of the top.
    hud->ObjectLifeContainer = Node(t, "Lives", {0.5f, 0.5f}, {0, 0}, LIVES_POSITION);
    hud->ObjectLifeBg = [](GameObject& icon) { LifeTemplate(icon, Color::White()); };
    hud->ObjectLife = [](GameObject& icon) { LifeTemplate(icon, Color::White()); };

    hud->TextScoreContainer = Node(t, "ScoreHolder", {0.5f, 0.5f}, {900, 170}, SCORE_POSITION);
    hud->TextScore = CounterLabel(hud->TextScoreContainer->GetTransform(), 150, Color::White());
    hud->TextScore->OutlineWidth = 7;
    hud->TextScore->OutlineColor = Hex(0x2B1A5E, 0.55f);
    hud->TextScore->ShadowColor = Hex(0x12052E, 0.35f);
    hud->TextScore->ShadowOffset = {0, -9};

    hud->ComboContainer = Node(t, "ComboHolder", {0.5f, 0.5f}, {900, 110}, COMBO_POSITION);
    // The sample is as long as the text can get: 10 letters, a space and a plus, and up to 10
    // digits. Create empties it.
    hud->TextCombo = Label(hud->ComboContainer->GetTransform(), "INCREDIBLE +0000000000", 84, GOLD_TOP);
    hud->TextCombo->OutlineWidth = 6;
    hud->TextCombo->OutlineColor = Hex(0xC44A00);
    hud->TextCombo->ShadowColor = Hex(0x12052E, 0.3f);
    hud->TextCombo->ShadowOffset = {0, -7};

    // The progress bar stands at the right edge: it fills upwards and its marker rides from -250 to 250.
    RectTransform* progress = Node(t, "Progress", {0.5f, 0.5f}, {90, IngameProgress::BAR_LENGTH + 90}, PROGRESS_POSITION);
    ::IngameProgress* bar = progress->GetGameObject().AddComponent<::IngameProgress>();
    // A bar lying flat, 540 by 38, turned a quarter so that its length runs up the screen. The
    // fill is a child and turns with it.
    RectTransform* track = Node(progress->GetTransform(), "Track", {0.5f, 0.5f}, {IngameProgress::BAR_LENGTH + 40, 38});
    track->SetRotation(90.0f);
    Panel(*track, DIM, DIM, 19, false)->RaycastTarget = false;
    RectTransform* fillRect = Canvas::CreateNode("Fill", track->GetTransform());
    fillRect->Stretch(7);
    Image* fill = Panel(*fillRect, GOLD_BOTTOM, GOLD_TOP, 12, false);
    fill->RaycastTarget = false;
    ProgressBar* progressBar = track->GetGameObject().AddComponent<ProgressBar>();
    progressBar->Fill = fill;
    bar->ProgessBar = progressBar;
    // Not a child of the turned track, so the stars and the marker stay upright and their y is
    // simply the way along the bar.
    RectTransform* rail = Node(progress->GetTransform(), "Rail", {0.5f, 0.5f}, {0, IngameProgress::BAR_LENGTH});
    for (int i = 0; i < 3; ++i) {
        // Stars at 0.4, 0.7 and 1.0 of the song come to y -50, 100 and 250 on the rail; the first
        // is 0.4 * 500 - 250.
        const float at = IngameProgress::FIRST_STAR + IngameProgress::STAR_STEP * static_cast<float>(i);
        Image* star = Icon(rail->GetTransform(), ICON_STAR, {0.5f, 0.5f}, {76, 76},
                           {-62.0f, at * IngameProgress::BAR_LENGTH - IngameProgress::BAR_LENGTH * 0.5f},
                           Hex(0xFFFFFF, 0.45f));
        star->GetGameObject().SetName("Star_" + std::to_string(i));
        bar->Stars.push_back(star);
    }
    Image* marker = Icon(rail->GetTransform(), ICON_BALL, {0.5f, 0.5f}, {58, 58}, {0, -IngameProgress::BAR_LENGTH * 0.5f},
                         Color::White());
    marker->GetGameObject().SetName("Flyer");
    bar->Flyer = marker->GetComponent<RectTransform>();
    // The same image the bar holds as Flyer: the bar sets its place, InitLife its sprite.
    hud->ProgressMarker = marker;
    hud->IngameProgress = bar;

    // The touch-to-play hint, low in the middle, over the road.
    RectTransform* hint = Node(t, "TouchHint", {0.5f, 0.5f}, {620, 300}, {0.0f, -300.0f});
    RectTransform* pill = Node(hint->GetTransform(), "Pill", {0.5f, 0.0f}, {560, 110}, {0, 55});
    Panel(*pill, DIM, DIM, 55, false)->RaycastTarget = false;
    Text* hintText = Label(pill->GetTransform(), "HOLD TO PLAY", 58, Color::White());
    hintText->ShadowColor = Hex(0x12052E, 0.3f);
    Icon(hint->GetTransform(), ICON_HAND, {0.5f, 1.0f}, {150, 150}, {0, -80}, Color::White());
    hud->ObjectTutorial = &hint->GetGameObject();

    // Create reads the fields set above, so it has to come after them.
    hud->Create();
    object.SetActive(false);
    return hud;
}

// Combos 1 to 6 give their word alone, so 3 is BRAVO; from 7 the last word stays and the count
// above 6 follows, 7 being INCREDIBLE +1. NONE at index 0 is never written, as combos under 1
// return first. No terminator is written: the returned length is what ends the text.
size_t Ingame::FormatCombo(int combo, char* out, size_t capacity)
{
    if (combo < 1 || capacity == 0) return 0;
    const int word = combo < static_cast<int>(COMBO_WORDS.size()) ? combo : static_cast<int>(COMBO_WORDS.size()) - 1;
    const std::string_view text = COMBO_WORDS[static_cast<size_t>(word)];
    size_t length = std::min(text.size(), capacity);
    std::memcpy(out, text.data(), length);
    // Asks for room for the space, the plus and at least one digit; without it the word stands
    // alone.
    if (combo >= static_cast<int>(COMBO_WORDS.size()) && length + 2 < capacity) {
        out[length++] = ' ';
        out[length++] = '+';
        length = static_cast<size_t>(std::to_chars(out + length, out + capacity, combo - (static_cast<int>(COMBO_WORDS.size()) - 1)).ptr - out);
    }
    return length;
}

void Ingame::Create()
{
    if (TextCombo) TextCombo->SetText("");
    if (ButtonGiveUp) ButtonGiveUp->AddClickListener([this] { OnPauseButton(); });
    // With one life InitLife makes no icons, so the score rises from 715 to 870 and the combo from
    // 575 to 710 into the free space.
    if (Config::Remote.Life.Max == 1) {
        if (TextScoreContainer) TextScoreContainer->SetAnchoredPosition(ONE_LIFE_SCORE_POSITION);
        if (ComboContainer) ComboContainer->SetAnchoredPosition(ONE_LIFE_COMBO_POSITION);
    }
}

// [SECTION] Life cycle

void Ingame::OnEnable()
{
    // The first enable only sets the flag, so building the view is neither logged nor tracked as a
    // showing.
    if (!mIsStarted) {          // the build's own enable
        mIsStarted = true;
        return;
    }
    Log::Info("Screens: showing ", NAME);
    GameMgr::Instance()->GetTracking().AddScreen(NAME);
    // Read on each showing, so a changed setting takes effect the next time the HUD opens. Update
    // looks at the button's state, so hiding it turns off the pause key too.
    if (ButtonGiveUp) ButtonGiveUp->GetGameObject().SetActive(Config::Remote.General.UsePauseButton);
}

void Ingame::Update()
{
    if (Input::BackKeyDown()) OnBackKey();
    // A gamepad's Start (or P) is the pause button, wherever the button is offered.
    if (Input::GetKeyDown(KEY::PAUSE) && ButtonGiveUp && ButtonGiveUp->GetGameObject().IsActiveInHierarchy()) OnPauseButton();
    if (ObjectTutorial && ObjectTutorial->IsActiveSelf()) {
        // A slow breath on real time: the hint shows while the run waits, paused or not.
        const float pulse = 1.0f + 0.05f * std::sin(static_cast<float>(Time::UnscaledTime()) * 5.0f);
        ObjectTutorial->GetTransform().SetLocalScale({pulse, pulse, 1.0f});
    }
}

void Ingame::OnApplicationPause(bool paused)
{
    // Acts only on the way out; coming back resumes nothing here. The same setting that offers the
    // pause button allows it.
    if (!paused || !Config::Remote.General.UsePauseButton) return;
    GameMgr* game = GameMgr::Instance();
    if (game->IsGamePause()) return;
    game->Pause();
    ShowGiveUp();
}

// [SECTION] What the session calls

void Ingame::SetScore(int score)
{
    if (TextScore) SetNumber(*TextScore, score);
}

void Ingame::SetCombo(int combo)
{
    if (!TextCombo) return;
    if (combo < 1) {
        TextCombo->SetText("");
        return;
    }
    // The longest text is 22 characters, so it always fits in 40.
    char buffer[40];
    TextCombo->SetText(std::string_view(buffer, FormatCombo(combo, buffer, sizeof(buffer))));
    if (!ComboContainer) return;
    // Completed, so a punch cut short leaves the holder at its rest scale rather than mid-swing.
    Tweens::Kill(&ComboContainer->GetGameObject(), true);
    UiTweens::PunchScale(*ComboContainer, 0.5f, 0.3f, 10, 0.0f).SetEase(Ease::OUT_SINE);
}

// May be called again for another ball: the icons are made once, with the Life.Max of that first
// call, and later calls only restyle them. With fewer than two lives there is no row.
void Ingame::InitLife(const BallSprite& ballSprite)
{
    const int max = Config::Remote.Life.Max;
    if (max < 2 || !ObjectLifeContainer) return;
    if (mImageLife.empty()) {
        // Slots first, so the filled icons draw over them.
        Scene& scene = GetScene();
        for (int kind = 0; kind < 2; ++kind)
            for (int i = 0; i < max; ++i) {
                const bool filled = kind == 1;
                GameObject* icon = scene.Instantiate(filled ? ObjectLife : ObjectLifeBg, &ObjectLifeContainer->GetTransform(),
                                                     (filled ? "Life_" : "LifeBg_") + std::to_string(i));
                // Centres the row: with 3 lives x is -80, 0 and 80, with 4 it is -120, -40, 40 and
                // 120.
                icon->GetTransform().SetLocalPosition({(1.0f - static_cast<float>(max)) * LIFE_PITCH * 0.5f + LIFE_PITCH * static_cast<float>(i), LIFE_Y, 0.0f});
                (filled ? mImageLife : mImageLifeBg).push_back(icon->GetComponent<Image>());
            }
    }
    const int sprite = BallIcon(ballSprite);
    for (std::vector<Image*>* row : {&mImageLifeBg, &mImageLife})
        for (Image* image : *row)
            if (image) image->Sprite = sprite;
    // The slots show a faint ball: white at alpha 0x50.
    for (Image* slot : mImageLifeBg)
        if (slot) slot->SetColor(Hex(0xFFFFFF, 0x50 / 255.0f));
    if (ProgressMarker) ProgressMarker->Sprite = sprite;
}

void Ingame::SetLife(int count)
{
    if (Config::Remote.Life.Max < 2) return;
    // With count 2 of 3, icons 0 and 1 stay on and 2 goes off, baring the faint slot behind it. A
    // count of 0 hides them all, one above the row's size shows them all.
    for (size_t i = 0; i < mImageLife.size(); ++i)
        if (mImageLife[i]) mImageLife[i]->GetGameObject().SetActive(static_cast<int>(i) < count);
}

void Ingame::SetProgress(float value)
{
    if (IngameProgress) IngameProgress->SetProgress(value);
}

int Ingame::GetStars() const { return IngameProgress ? IngameProgress->GetStars() : 0; }

// Flies one diamond from position to the counter, which takes the new total only on landing; z is
// ignored. Every diamond carries its own currentDiamond, so with several in the air the last to
// land decides the number shown.
void Ingame::AddDiamond(glm::vec3 position, int currentDiamond)
{
    GameObject* diamond = GetScene().Instantiate(DiamondTemplate, &GetTransform(), "FlyingDiamond");
    RectTransform* rect = diamond->GetComponent<RectTransform>();
    if (!rect) return;
    rect->SetAnchoredPosition({position.x, position.y});
    // The counter's place in the HUD's own units (from its centre), as of the last layout.
    glm::vec2 target{0.0f};
    if (DiamondContainer)
        target = GetGameObject().GetComponent<RectTransform>()->CanvasToLocal(DiamondContainer->GetCanvasBounds().Center());
    Text* counter = DiamondValue;
    RectTransform* landing = DiamondContainer;
    UiTweens::Move(*rect, target, DIAMOND_FLY_TIME).SetEase(Ease::IN_QUAD).OnComplete([diamond, counter, landing, currentDiamond] {
        if (counter) SetNumber(*counter, currentDiamond);
        if (landing) {
            // Ends a punch still running at its rest scale, so diamonds landing close together do
            // not pile up the scale.
            Tweens::Kill(&landing->GetGameObject(), true);
            UiTweens::PunchScale(*landing, 0.18f, 0.25f, 6, 0.5f);
        }
        diamond->GetScene().Destroy(diamond);
    });
}

void Ingame::ShowTutorial()
{
    if (ObjectTutorial) ObjectTutorial->SetActive(true);
}

void Ingame::HideTutorial()
{
    if (ObjectTutorial) ObjectTutorial->SetActive(false);
}

// [SECTION] The pause paths

void Ingame::OnPauseButton()
{
    GameMgr* game = GameMgr::Instance();
    if (game->IsGamePause()) return;
    game->GetTracking().TrackingButtonClick("Pause at Ingame");
    game->Pause();
    ShowGiveUp();
}

// Back does one of three things: in the tutorial it leaves it, whatever the setting says; in a
// paused run it resumes and hides the popup; otherwise it pauses and shows it. The tracked name is
// the screen back was pressed on.
void Ingame::OnBackKey()
{
    GameMgr* game = GameMgr::Instance();
    // The tutorial's own popup stays; the session leaves the tutorial and shows the hint.
    if (game->IsTutorial()) {
        game->HideTutorial();
        return;
    }
    if (!Config::Remote.General.UsePauseBackKey) return;
    if (game->IsGamePause()) {
        game->Resume();
        game->GetTracking().TrackingButtonBack("Give Up");
        if (PopupDatabase* popups = GetPopups()) popups->Hide("GiveUp");
    } else {
        game->Pause();
        game->GetTracking().TrackingButtonBack("Ingame");
        ShowGiveUp();
    }
}

void Ingame::ShowGiveUp()
{
    if (PopupDatabase* popups = GetPopups()) popups->Show("GiveUp");
}

PopupDatabase* Ingame::GetPopups()
{
    // Looked up once and kept; while none is found each call searches and warns again, and callers
    // must take null.
    if (!Popups) Popups = SceneManager::FindObjectOfType<PopupDatabase>();
    if (!Popups) Log::Warning("Ingame: no popup database in the scene; the pause popup cannot show");
    return Popups;
}

int Ingame::BallIcon(const BallSprite& ballSprite) const { return ScreenKit::BallIcon(ShopMgr, ballSprite); }
