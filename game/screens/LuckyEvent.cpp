// LuckyEvent — the lucky event view (see LuckyEvent.h).
// Index: [SECTION] Builder · Life cycle · A visit · Helpers
#include "game/screens/LuckyEvent.h"

#include <charconv>
#include <cmath>
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/View.h"
#include "game/config/Config.h"
#include "game/core/GameEvents.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/screens/Icons.h"
#include "game/screens/LuckyEventBox.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/SoundEffects.h"
#include "game/session/GameMgr.h"

using namespace ScreenKit;

// Raised when the view closes after a visit that won the ball, not at the win itself; OnDisable
// sends it.
Notification<> LuckyEvent::onWin;

namespace {

const Color KEY_ON = Color::White();
const Color KEY_OFF = Hex(0x555555);
constexpr float WIN_EFFECT_TURN = 40.0f;          // degrees a second the rays behind a won ball turn
constexpr float BOARD_Y = -80.0f;                 // the board's middle, from the view's

// Only asks for the view to close; No Thanks and Next share it.
void Leave() { GameMgr::Instance()->GetViews().SendGameEvent(GameEvents::CLOSE_LUCKY_EVENT); }

// The gold glow and rays behind the prize once it is won.
GameObject* BuildWinEffect(Transform& parent)
{
    RectTransform* effect = Node(parent, "WinEffect", {0.5f, 0.5f}, {240, 240});
    RectTransform* glow = Node(effect->GetTransform(), "Glow", {0.5f, 0.5f}, {228, 228});
    Image* disc = glow->GetGameObject().AddComponent<Image>();
    disc->Shape = Image::SHAPE::CIRCLE;
    disc->SetColor(GOLD_TOP);
    disc->HasGradient = true;
    disc->GradientBottom = GOLD_BOTTOM;
    disc->RaycastTarget = false;
    // Sparkles round the glow; the effect turns, so they circle the ball.
    for (int i = 0; i < 8; ++i) {
        // Steps of pi / 4, so eight stars close the circle, big and small by turns. Their radius
        // of 124 sets their middles just outside the glow, whose radius is 114.
        const float angle = static_cast<float>(i) * 0.785398f;
        const float size = i % 2 == 0 ? 44.0f : 30.0f;
        Icon(effect->GetTransform(), ICON_STAR, {0.5f, 0.5f}, {size, size},
             {std::cos(angle) * 124.0f, std::sin(angle) * 124.0f}, Hex(0xFFF6C8));
    }
    effect->GetGameObject().SetActive(false);
    return &effect->GetGameObject();
}

} // namespace

// [SECTION] Builder

LuckyEvent* LuckyEvent::Build(Transform& canvasRoot)
{
    RectTransform* root = Canvas::CreateNode(std::string(NAME), canvasRoot);
    root->Stretch();
    GameObject& object = root->GetGameObject();
    View* view = object.AddComponent<View>();
    view->Transition = View::TRANSITION::SCALE_FADE;
    LuckyEvent* lucky = object.AddComponent<LuckyEvent>();
    Transform& t = root->GetTransform();

    RectTransform* sky = Canvas::CreateNode("Sky", t);
    sky->Stretch();
    Panel(*sky, SKY_TOP, SKY_BOTTOM, 0, false);

    // The diamond counter, top right: the flying diamonds land on it.
    RectTransform* counter = Node(t, "Diamonds", {1.0f, 1.0f}, {320, 110}, {-40, -50});
    // With the pivot at the top right corner the offset places that corner, not the middle, so the
    // counter's right edge sits 40 units in.
    counter->Pivot = {1.0f, 1.0f};
    Panel(*counter, DIM, DIM, 55, false)->RaycastTarget = false;
    Diamond(counter->GetTransform(), {0.0f, 0.5f}, 58, {62, 0});
    RectTransform* value = Node(counter->GetTransform(), "Value", {0.0f, 0.5f}, {200, 90}, {210, 0});
    lucky->DiamondText = Label(value->GetTransform(), "000000", 58, Color::White(), Text::ALIGN::LEFT);
    lucky->DiamondTarget = counter;

    RectTransform* title = Node(t, "Title", {0.5f, 1.0f}, {960, 120}, {0, -215});
    Text* heading = Label(title->GetTransform(), "LUCKY BOXES", 92, Color::White());
    heading->ShadowColor = Hex(0x12052E, 0.4f);
    heading->ShadowOffset = {0, -7};

    // The best prize: the ball on offer, and its look once won.
    RectTransform* prize = Node(t, "Prize", {0.5f, 1.0f}, {620, 240}, {0, -440});
    Panel(*prize, DIM, DIM, 60, false)->RaycastTarget = false;
    Transform& p = prize->GetTransform();
    // Made before the two balls so that it draws behind them, and moved to the same spot.
    lucky->ParticleWin = BuildWinEffect(p);
    lucky->ParticleWin->GetComponent<RectTransform>()->SetAnchoredPosition({-170, 0});
    lucky->BestReward = Icon(p, ICON_BALL, {0.5f, 0.5f}, {180, 180}, {-170, 0}, Color::White());
    lucky->BestReward->GetGameObject().SetName("BestReward");
    lucky->BestRewardChecked = Icon(p, ICON_BALL, {0.5f, 0.5f}, {180, 180}, {-170, 0}, Color::White());
    lucky->BestRewardChecked->GetGameObject().SetName("BestRewardChecked");
    RectTransform* badge = Node(lucky->BestRewardChecked->GetTransform(), "Badge", {0.5f, 0.0f}, {170, 64}, {0, -18});
    Panel(*badge, GREEN_TOP, GREEN_BOTTOM, 32, true)->RaycastTarget = false;
    Label(badge->GetTransform(), "YOURS", 36, Color::White());
    RectTransform* caption = Node(p, "Caption", {0.5f, 0.5f}, {340, 70}, {135, 38});
    Label(caption->GetTransform(), "BEST PRIZE", 50, GOLD_TOP);
    RectTransform* hint = Node(p, "Hint", {0.5f, 0.5f}, {340, 60}, {135, -30});
    Label(hint->GetTransform(), "a brand-new ball", 38, Hex(0xFFFFFF, 0.85f));

    RectTransform* board = Node(t, "Boxes", {0.5f, 0.5f}, {900, 900}, {0, BOARD_Y});
    lucky->BoxContainer = &board->GetTransform();
    lucky->BoxTemplate = [](GameObject& box) { LuckyEventBox::Template(box); };
    lucky->DiamondTemplate = [](GameObject& diamond) {
        RectTransform* rect = diamond.AddComponent<RectTransform>();
        rect->Place({0.5f, 0.5f}, {64, 64});
        Diamond(diamond.GetTransform(), {0.5f, 0.5f}, 56, {0, 0});
    };

    // The keys, and in their place once they run out: more keys for a video, or no thanks.
    RectTransform* keys = Node(t, "Keys", {0.5f, 0.0f}, {600, 160}, {0, 270});
    for (int i = 0; i < KEY_COUNT; ++i) {
        // Slots 0, 1 and 2 stand at x -190, 0 and 190. Refresh recolours only the key icon kept in
        // KeyItems, so the dim disc stays behind it.
        RectTransform* slot = Node(keys->GetTransform(), "Slot", {0.5f, 0.5f}, {150, 150}, {(i - 1) * 190.0f, 0});
        Panel(*slot, DIM, DIM, 75, false)->RaycastTarget = false;
        Image* key = Icon(slot->GetTransform(), ICON_KEY, {0.5f, 0.5f}, {112, 112}, {0, 0}, KEY_ON);
        key->GetComponent<RectTransform>()->SetRotation(35.0f);
        key->GetGameObject().SetName("Key_" + std::to_string(i));
        lucky->KeyItems[static_cast<size_t>(i)] = key;
    }
    lucky->KeyContainer = &keys->GetGameObject();

    // Keys, MoreKeys and Next share this place; Refresh and the last box in Open see that only one
    // of them is active.
    Button* more = Pill(t, "MoreKeys", {0.5f, 0.0f}, {620, 160}, {0, 270}, GOLD_TOP, GOLD_BOTTOM, "");
    Icon(more->GetTransform(), ICON_VIDEO, {0.0f, 0.5f}, {86, 86}, {100, 0}, Color::White());
    RectTransform* moreLabel = Node(more->GetTransform(), "Label", {0.5f, 0.5f}, {400, 120}, {30, 0});
    Text* moreText = Label(moreLabel->GetTransform(), "+3 KEYS", 62, Color::White());
    moreText->OutlineWidth = 5;
    moreText->OutlineColor = Hex(0xC46A00);
    more->KeyFocusFirst = true;
    // Only asks for the video; the keys themselves come from AddKeys.
    more->AddClickListener([lucky] { lucky->GetMoreKeys(); });
    lucky->ButtonMoreKeys = more;

    RectTransform* noThanks = Node(t, "NoThanks", {0.5f, 0.0f}, {420, 120}, {0, 110});
    // Draws nothing at alpha 0 but gives the bare text a touch area for the button.
    noThanks->GetGameObject().AddComponent<Image>()->SetColor(Hex(0xFFFFFF, 0.0f));
    Label(noThanks->GetTransform(), "NO THANKS", 48, Hex(0xFFFFFF, 0.85f));
    lucky->ButtonNoThanks = noThanks->GetGameObject().AddComponent<Button>();
    lucky->ButtonNoThanks->AddClickListener(Leave);

    lucky->ButtonNext = Pill(t, "Next", {0.5f, 0.0f}, {620, 160}, {0, 270}, GREEN_TOP, GREEN_BOTTOM, "NEXT", 64);
    lucky->ButtonNext->KeyFocusFirst = true;
    lucky->ButtonNext->AddClickListener(Leave);

    lucky->Refresh(KEY_COUNT);
    object.SetActive(false);
    return lucky;
}

// [SECTION] Life cycle

void LuckyEvent::OnEnable()
{
    // The build's own enable only sets the flag; each later one starts a new visit through Init.
    if (!mIsStarted) {
        mIsStarted = true;
        return;
    }
    Log::Info("Screens: showing ", NAME);
    SoundEffects::Play(SoundEffects::SOUND::STAR);
    SetState(STATE::INIT);
}

// Announces a won ball as the view goes away. The flag is cleared before Raise, so a listener that
// causes another disable cannot have it announced twice.
void LuckyEvent::OnDisable()
{
    // Going away with the scene is no end of a visit: nobody is left to hear it.
    // The view's sound is a short one that has ended by now.
    if (IsDestroyed() || !mIsStarted || !mIsWin) return;
    mIsWin = false;                                  // one announcement a visit
    onWin.Raise();
}

void LuckyEvent::Update()
{
    switch (mState) {
    case STATE::INIT: break;
    case STATE::SELECT:
        if (ParticleWin && ParticleWin->IsActiveSelf()) {
            RectTransform* rect = ParticleWin->GetComponent<RectTransform>();
            rect->SetRotation(rect->GetRotation() - WIN_EFFECT_TURN * Time::DeltaTime());
        }
        break;
    }
}

// [SECTION] A visit

void LuckyEvent::SetState(STATE state)
{
    // Stored before the switch, because Init ends by setting SELECT from inside this call; storing
    // it afterwards would put INIT back and Open would refuse every box.
    mState = state;
    switch (state) {
    case STATE::INIT: Init(); break;
    case STATE::SELECT: break;
    }
}

// Resets a visit from scratch. The order matters: ShowBestReward reads mIsWin, and boxes answer
// only once the last line has set SELECT.
void LuckyEvent::Init()
{
    MakeBoxes();
    mOpened = 0;
    mKeys = KEY_COUNT;
    mIsWin = false;
    // The counter's own running total, separate from the profile: it climbs by one as each diamond
    // lands.
    mDiamond = ProfileMgr ? ProfileMgr->GetDiamond() : 0;

    mBallId = ShopMgr ? ShopMgr->GetRandomUnlockBallId() : std::string(ShopMgr::DEFAULT_BALL_ID);
    for (Image* look : {BestReward, BestRewardChecked})
        if (look) look->Sprite = BallIcon(mBallId);
    ShowBestReward();
    if (ParticleWin) ParticleWin->SetActive(false);
    ShowDiamond(mDiamond);

    if (ProfileMgr) {
        const ConfigLuckyEvent& config = Config::Remote.LuckyEvent;
        // A count that reached its threshold is spent on this visit; the other keeps its progress.
        // With a threshold of 3, a count of 3 goes back to 0 and a count of 2 stays.
        if (ProfileMgr->LuckyEventImportSongCount() >= config.ImportSongCount) ProfileMgr->SetLuckyEventImportSongCount(0);
        if (ProfileMgr->LuckyEventStartSongCount() >= config.StartSongCount) ProfileMgr->SetLuckyEventStartSongCount(0);
    }

    GameMgr::Instance()->GetTracking().TrackingEventClick();
    Refresh(KEY_COUNT);
    SetState(STATE::SELECT);
}

// Opens one box: it draws the reward, gives it to the profile, shows it, then takes a key. Boxes
// already open and clicks outside SELECT do nothing.
void LuckyEvent::Open(LuckyEventBox& box)
{
    if (!box.IsClose() || mState != STATE::SELECT) return;
    // Without keys the box stays closed and shakes; no draw is made, so the odds do not move on.
    if (mKeys <= 0) {
        Shake(box);
        ShowBestReward();
        return;
    }

    // Call it once a box: it also counts the box in mOpened and may set mIsWin, which the lines
    // below read.
    const int reward = GetReward();
    if (reward == REWARD_BALL) {
        // The choice first: the unlock saves the profile, and the ball in use with it.
        if (ProfileMgr) ProfileMgr->SetBallID(mBallId);
        GameMgr::Instance()->UnlockBallById(mBallId);
        if (ProfileMgr) ProfileMgr->Save();
        box.OpenBall(BallIcon(mBallId));
        if (ParticleWin) ParticleWin->SetActive(true);
    } else {
        // The profile is credited with the whole reward at once, while the counter on screen
        // catches up as the diamonds land.
        if (ProfileMgr) ProfileMgr->AddDiamond(reward);
        MakeDiamondEffect(reward, box);
        box.OpenDiamond(reward);
    }

    if (mOpened >= BOX_COUNT) {
        // The last box takes no key: the board is done.
        if (KeyContainer) KeyContainer->SetActive(false);
        if (ButtonMoreKeys) ButtonMoreKeys->GetGameObject().SetActive(false);
        if (ButtonNoThanks) ButtonNoThanks->GetGameObject().SetActive(false);
        if (ButtonNext) ButtonNext->GetGameObject().SetActive(true);
    } else {
        Refresh(mKeys - 1);
    }
    // Sent after the draw, so the count includes this box and the win flag stays true for boxes
    // opened after the ball.
    GameMgr::Instance()->GetTracking().TrackingEventBoxOpen(BoxIndex(box), mOpened, mIsWin);
    ShowBestReward();
}

// Draws a box's content: the ball at most once a visit, otherwise a number of diamonds. mOpened,
// before it goes up, picks the table entry, so the first box uses entry 0. With an entry of 90,
// draws from 0 to 90 give diamonds and higher ones the ball.
int LuckyEvent::GetReward()
{
    const int draw = Random::Range(0, 100);
    const std::vector<int32_t>& table = Config::Remote.LuckyEvent.DiamondPercent;
    // Past the table's end (a shorter remote table) nothing guards the ball any more.
    const int percent = mOpened < static_cast<int>(table.size()) ? table[static_cast<size_t>(mOpened)] : 0;
    ++mOpened;
    if (draw <= percent || mIsWin) return Random::Range(MIN_DIAMOND, MAX_DIAMOND + 1);
    mIsWin = true;
    return REWARD_BALL;
}

// Takes the new number of keys, not a change. With 2, icons 0 and 1 are white and the rest grey;
// at 0 the row gives way to MoreKeys and NoThanks. Next is hidden here and shown only by the last
// box.
void LuckyEvent::Refresh(int keys)
{
    mKeys = keys;
    for (int i = 0; i < KEY_COUNT; ++i)
        if (Image* key = KeyItems[static_cast<size_t>(i)]) key->SetColor(i < keys ? KEY_ON : KEY_OFF);
    if (KeyContainer) KeyContainer->SetActive(keys > 0);
    if (ButtonMoreKeys) ButtonMoreKeys->GetGameObject().SetActive(keys <= 0);
    if (ButtonNoThanks) ButtonNoThanks->GetGameObject().SetActive(keys <= 0);
    if (ButtonNext) ButtonNext->GetGameObject().SetActive(false);
}

void LuckyEvent::AddKeys()
{
    // A video that ends after the visit (or the board) is over gives nothing to a later one.
    if (mState != STATE::SELECT || mOpened >= BOX_COUNT || !GetGameObject().IsActiveInHierarchy()) return;
    // Adds to what is left rather than setting it; Refresh also brings the key row back.
    Refresh(mKeys + KEY_COUNT);
}

void LuckyEvent::GetMoreKeys() { GameMgr::Instance()->ShowRewardVideoForKeys(); }

// Sends count diamonds out of the box in two legs: a scatter round it, then the flight to the
// counter. Each landing adds one to the number shown, so a reward of 5 ends 5 higher.
void LuckyEvent::MakeDiamondEffect(int count, const LuckyEventBox& box)
{
    RectTransform* self = GetComponent<RectTransform>();
    const RectTransform* boxRect = box.GetComponent<RectTransform>();
    if (!self || !boxRect) return;
    // In the view's own units, as of the last layout: where the box is and where the counter is.
    const glm::vec2 from = self->CanvasToLocal(boxRect->GetCanvasBounds().Center());
    const glm::vec2 to = DiamondTarget ? self->CanvasToLocal(DiamondTarget->GetCanvasBounds().Center()) : from;
    for (int m = 0; m < count; ++m) {
        GameObject* diamond = GetScene().Instantiate(DiamondTemplate, &GetTransform(), "FlyingDiamond");
        RectTransform* rect = diamond->GetComponent<RectTransform>();
        if (!rect) continue;
        rect->SetAnchoredPosition(from);
        const glm::vec2 spread{static_cast<float>(Random::Range(-150, 150)), static_cast<float>(Random::Range(-150, 150))};
        // Each diamond's first leg lasts 0.1 s longer than the one before, so they land one by
        // one: the fifth comes 0.4 s after the first.
        UiTweens::Move(*rect, from + spread, DIAMOND_SPREAD_TIME + 0.1f * static_cast<float>(m))
            .SetEase(Ease::OUT_QUAD)
            .OnComplete([this, rect, diamond, to] {
                UiTweens::Move(*rect, to, DIAMOND_FLY_TIME).SetEase(Ease::IN_QUAD).OnComplete([this, diamond] {
                    diamond->GetScene().Destroy(diamond);
                    RefreshDiamond();
                });
            });
    }
}

// Run once per landed diamond; the punch before it is finished first so that quick landings start
// from the rest scale.
void LuckyEvent::RefreshDiamond()
{
    ShowDiamond(mDiamond + 1);
    SoundEffects::Play(SoundEffects::SOUND::DIAMOND);
    if (DiamondTarget) {
        Tweens::Kill(&DiamondTarget->GetGameObject(), true);
        UiTweens::PunchScale(*DiamondTarget, 0.15f, 0.2f, 6, 0.5f);
    }
}

LuckyEventBox* LuckyEvent::GetBox(int index) const
{
    return index >= 0 && index < static_cast<int>(mBoxes.size()) ? mBoxes[static_cast<size_t>(index)] : nullptr;
}

// Fills rows from the top left: index 0 is at (-mGrid, mGrid), 4 in the middle and 5 at (mGrid,
// 0).
glm::vec2 LuckyEvent::BoxPosition(int index) const
{
    return {static_cast<float>(mGrid * (index % 3 - 1)), static_cast<float>(mGrid * (1 - index / 3))};
}

// [SECTION] Helpers

void LuckyEvent::MakeBoxes()
{
    // Diamonds still flying from the last visit would count on this one's counter.
    std::vector<Transform*> children = GetTransform().GetChildren();
    // Walks a copy, so destroying a child cannot upset the loop.
    for (Transform* child : children)
        if (child->GetGameObject().GetName() == "FlyingDiamond") {
            // Killed without completing: a completed flight would run its callback and add to the
            // counter.
            Tweens::Kill(&child->GetGameObject());
            GetScene().Destroy(&child->GetGameObject());
        }

    // Made once and reused: every visit starts from nine closed boxes in their places.
    while (static_cast<int>(mBoxes.size()) < BOX_COUNT && BoxContainer) {
        const int k = static_cast<int>(mBoxes.size());
        GameObject* object = GetScene().Instantiate(BoxTemplate, BoxContainer, std::to_string(k));
        LuckyEventBox* box = object->GetComponent<LuckyEventBox>();
        // Leaving is needed here: mBoxes does not grow without a box, so the loop would never end.
        if (!box) {
            Log::Error("LuckyEvent: the box template makes no LuckyEventBox");
            GetScene().Destroy(object);
            return;
        }
        // Connected only at creation, as boxes are reused; adding it each visit would stack up
        // listeners.
        if (box->ButtonOpen) box->ButtonOpen->AddClickListener([this, box] { Open(*box); });
        mBoxes.push_back(box);
    }
    for (int k = 0; k < static_cast<int>(mBoxes.size()); ++k) {
        LuckyEventBox* box = mBoxes[static_cast<size_t>(k)];
        Tweens::Kill(&box->GetTransform(), true);    // a shake ends where it began
        if (RectTransform* rect = box->GetComponent<RectTransform>()) rect->SetAnchoredPosition(BoxPosition(k));
        box->ShowClose();
    }
}

void LuckyEvent::ShowBestReward()
{
    if (BestReward) BestReward->GetGameObject().SetActive(!mIsWin);
    if (BestRewardChecked) BestRewardChecked->GetGameObject().SetActive(mIsWin);
}

// Keeps the value even without a text, so the count goes on. 16 characters hold any int, 11 at the
// longest.
void LuckyEvent::ShowDiamond(int value)
{
    mDiamond = value;
    if (!DiamondText) return;
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
    DiamondText->SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

// Completes a running shake first, so quick taps cannot drift the box from its place. The
// transform is the tween's target, which is what the kill here and in MakeBoxes looks for.
void LuckyEvent::Shake(LuckyEventBox& box)
{
    Transform& transform = box.GetTransform();
    Tweens::Kill(&transform, true);
    Tweens::ShakePosition(transform, SHAKE_TIME, 10.0f, 10, 90.0f, false, true).SetTarget(&transform).SetLink(box.GetGameObject());
}

int LuckyEvent::BallIcon(std::string_view id) const
{
    return ScreenKit::BallIcon(ShopMgr, ShopMgr ? ShopMgr->GetBallSprite(id) : std::string());
}

// The index is also the box's place in BoxPosition; -1 for a box not on the board.
int LuckyEvent::BoxIndex(const LuckyEventBox& box) const
{
    for (size_t k = 0; k < mBoxes.size(); ++k)
        if (mBoxes[k] == &box) return static_cast<int>(k);
    return -1;
}
