/*
 * Runs the gift screen, where each win adds a step to a bar and a full bar earns a gift that holds
 * a ball. Build lays out the whole view, and its buttons just send game events for the session to
 * act on. The session calls IncreaseEnergy after a win; Update then moves the bar through one step
 * and EndFill books it in the profile, or OnDisable does so if the view closes first. OpenReward
 * swaps the gift for the ball and takes one gift off the profile's count. The running timer,
 * mTimerEnergy, marks a step that is not booked yet.
 */
#include "game/screens/Reward.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/View.h"
#include "game/config/Config.h"
#include "game/core/GameEvents.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "game/services/TrackingMgr.h"
#include "game/session/GameMgr.h"

using namespace ScreenKit;

namespace {

constexpr float GIFT_Y = -400.0f;             // the gift's (and the won ball's) centre, from the panel's top
constexpr float CHOICE_Y = -860.0f;           // the centre of the filling, complete and won groups
// At a scale of 3 the ball is 330 across, about the size of the 320 gift it replaces, and fits
// inside the 440 glow.
constexpr float BALL_SIZE = 110.0f;           // the won ball's node before its scale of 3

GameMgr& Game() { return *GameMgr::Instance(); }

// The buttons go through here, so this view decides nothing about videos, balls or leaving; it
// reports the press to the views.
void Send(GameEventKey key) { Game().GetViews().SendGameEvent(key); }

// At least 1, whatever the remote value is. A goal of zero would make any progress count as full,
// so IncreaseEnergy would book a gift on every call.
int ProgressCount() { return std::max(Config::Remote.Gift.ProgressCount, 1); }

Text* Caption(Transform& parent, const char* name, const std::string& value, float y)
{
    RectTransform* rect = Node(parent, name, {0.5f, 1.0f}, {780, 80}, {0, y});
    return Label(rect->GetTransform(), value, 54, INK);
}

// The gift: a gold box under its lid, a pink ribbon down the middle and a bow on top.
RectTransform* BuildGift(Transform& parent)
{
    // The parts are added from back to front, bow loops first and knot last, because later nodes
    // are drawn over earlier ones. All of them ignore presses.
    RectTransform* gift = Node(parent, "Gift", {0.5f, 1.0f}, {320, 320}, {0, GIFT_Y});
    Transform& g = gift->GetTransform();
    for (float x : {-46.0f, 46.0f}) {
        RectTransform* loop = Node(g, "Bow", {0.5f, 0.5f}, {110, 84}, {x, 112});
        // The loops mirror each other: the left one at x -46 turns by 18 degrees, the right one at
        // 46 by -18.
        loop->SetRotation(x < 0.0f ? 18.0f : -18.0f);
        // Both fill colours have zero alpha, so just the outline shows and the panel reads as a
        // ring. The radius of 42 is half the height of 84, which makes the ends fully round.
        Image* ring = Panel(*loop, Hex(0xFFFFFF, 0.0f), Hex(0xFFFFFF, 0.0f), 42, false);
        ring->OutlineWidth = 22.0f;
        ring->OutlineColor = PINK_BOTTOM;
        ring->RaycastTarget = false;
    }
    Panel(*Node(g, "Box", {0.5f, 0.5f}, {236, 190}, {0, -52}), GOLD_TOP, GOLD_BOTTOM, 22, true)->RaycastTarget = false;
    Panel(*Node(g, "Lid", {0.5f, 0.5f}, {282, 74}, {0, 62}), Hex(0xFFE07A), GOLD_TOP, 20, true)->RaycastTarget = false;
    // The ribbon spans y -147 to 117: it starts level with the bottom of the box (-52 - 95 = -147)
    // and runs past the top of the lid (62 + 37 = 99).
    Panel(*Node(g, "Ribbon", {0.5f, 0.5f}, {54, 264}, {0, -15}), PINK_TOP, PINK_BOTTOM, 8, false)->RaycastTarget = false;
    Panel(*Node(g, "Knot", {0.5f, 0.5f}, {62, 52}, {0, 104}), PINK_TOP, PINK_BOTTOM, 22, false)->RaycastTarget = false;
    return gift;
}

// A green button with a video icon at its left. Pill gets an empty label because the text is added
// separately, moved 46 to the right to make room for the icon, which covers 52 to 140 from the
// left edge.
Button* VideoPill(Transform& parent, const char* name, const std::string& label, glm::vec2 position)
{
    Button* button = Pill(parent, name, {0.5f, 1.0f}, {560, 160}, position, GREEN_TOP, GREEN_BOTTOM, "");
    Icon(button->GetTransform(), ICON_VIDEO, {0.0f, 0.5f}, {88, 88}, {96, 0}, Color::White());
    Text* text = Label(button->GetTransform(), label, 62, Color::White());
    text->GetComponent<RectTransform>()->SetAnchoredPosition({46, 0});
    text->ShadowColor = Hex(0x000000, 0.25f);
    text->ShadowOffset = {0, -4};
    return button;
}

} // namespace

// [SECTION] Building

Reward* Reward::Build(Transform& canvasRoot)
{
    // Siblings are drawn in the order they are created, so the veil has to come first, then the
    // panel, and the glow before the gift and the ball.
    RectTransform* root = Canvas::CreateNode(std::string(NAME), canvasRoot);
    root->Stretch();
    GameObject& object = root->GetGameObject();
    View* view = object.AddComponent<View>();
    view->Transition = View::TRANSITION::SCALE_FADE;
    Reward* reward = object.AddComponent<Reward>();
    Transform& t = root->GetTransform();

    RectTransform* veil = Canvas::CreateNode("Veil", t);
    veil->Stretch();
    Panel(*veil, Hex(0x2B1A5E, 0.55f), Hex(0x12052E, 0.85f), 0, false);

    RectTransform* panel = PopupPanel(t, {900, 1220}, "GIFT");
    Transform& p = panel->GetTransform();
    Button* close = CloseButton(p, {1.0f, 1.0f}, {-30, -30});
    close->GetGameObject().SetName("Close");
    close->AddClickListener([] { Send(GameEvents::NO_THANKS); });

    // The shine behind the gift and the won ball; it pops when the gift opens.
    RectTransform* appear = Node(p, "Appear", {0.5f, 1.0f}, {440, 440}, {0, GIFT_Y});
    Image* glow = appear->GetGameObject().AddComponent<Image>();
    glow->Shape = Image::SHAPE::CIRCLE;
    glow->SetColor(Hex(0xFFE38A, 0.9f));
    glow->HasGradient = true;
    glow->GradientBottom = Hex(0xFFB347, 0.6f);
    glow->RaycastTarget = false;
    reward->RewardAppear = appear;

    reward->ItemTrophy = &BuildGift(p)->GetGameObject();

    RectTransform* holder = Node(p, "Ball3D", {0.5f, 1.0f}, {BALL_SIZE, BALL_SIZE}, {0, GIFT_Y});
    // An empty holder; OpenReward puts the ball's picture into it.
    reward->ItemBall3D = &holder->GetGameObject();

    // Filling: the bar and its steps.
    RectTransform* fill = Node(p, "Filling", {0.5f, 1.0f}, {800, 320}, {0, CHOICE_Y});
    Label(Node(fill->GetTransform(), "Caption", {0.5f, 1.0f}, {780, 80}, {0, -40})->GetTransform(),
          "EVERY WIN FILLS THE GIFT", 50, INK);
    RectTransform* bar = Node(fill->GetTransform(), "Bar", {0.5f, 1.0f}, {700, 70}, {0, -150});
    Panel(*bar, Hex(0x2B1A5E, 0.15f), Hex(0x2B1A5E, 0.15f), 35, false)->RaycastTarget = false;
    RectTransform* barFill = Canvas::CreateNode("Fill", bar->GetTransform());
    // The inset of 8 on each side leaves a fill 70 - 16 = 54 high, so its radius of 27 is half of
    // that and matches the rounded ends of the bar.
    barFill->Stretch(8);
    Image* barImage = Panel(*barFill, GOLD_TOP, GOLD_BOTTOM, 27, false);
    barImage->RaycastTarget = false;
    reward->ProgressorReward = bar->GetGameObject().AddComponent<::ProgressBar>();
    reward->ProgressorReward->Fill = barImage;
    // One unit of the bar is one win, so the goal is its maximum. IncreaseEnergy sets it again
    // before each fill.
    reward->ProgressorReward->MaxValue = static_cast<float>(ProgressCount());
    RectTransform* steps = Node(fill->GetTransform(), "Steps", {0.5f, 1.0f}, {300, 70}, {0, -240});
    reward->TextSteps = Label(steps->GetTransform(), "0 / 4", 48, INK_SOFT);
    reward->ObjectRewardFill = &fill->GetGameObject();

    // Completed: the gift opens for a video.
    RectTransform* complete = Node(p, "Complete", {0.5f, 1.0f}, {800, 320}, {0, CHOICE_Y});
    Caption(complete->GetTransform(), "Caption", "YOUR GIFT IS READY!", -40);
    Button* open = VideoPill(complete->GetTransform(), "Open", "OPEN", {0, -190});
    open->AddClickListener([] { Send(GameEvents::OPEN_REWARD); });
    reward->ObjectRewardComplete = &complete->GetGameObject();

    // The ball won: its name line and the button that puts it on.
    RectTransform* won = Node(p, "Won", {0.5f, 1.0f}, {800, 320}, {0, CHOICE_Y});
    Caption(won->GetTransform(), "Caption", "A NEW BALL!", -40);
    Button* use = Pill(won->GetTransform(), "Use", {0.5f, 1.0f}, {560, 160}, {0, -190}, PINK_TOP, PINK_BOTTOM,
                       "ROLL WITH IT", 56);
    use->AddClickListener([] { Send(GameEvents::USE_REWARD); });
    reward->ItemBall = &won->GetGameObject();

    Button* next = Pill(p, "Next", {0.5f, 0.0f}, {460, 130}, {0, 90}, Hex(0xB9AEDB), Hex(0x9A8CC8), "CONTINUE", 48);
    next->AddClickListener([] { Send(GameEvents::NEXT_REWARD); });
    // Kept so the button can be hidden while the bar is filling and shown again when it ends.
    reward->ButtonNext = &next->GetGameObject();

    // The starting state is the closed gift over the filling group; the rest stays off until
    // IncreaseEnergy, EndFill or OpenReward needs it. The view itself is switched off last.
    appear->GetGameObject().SetActive(false);
    holder->GetGameObject().SetActive(false);
    won->GetGameObject().SetActive(false);
    complete->GetGameObject().SetActive(false);
    next->GetGameObject().SetActive(false);
    object.SetActive(false);
    return reward;
}

// [SECTION] Life cycle

void Reward::OnEnable()
{
    // The first enable just sets the flag, so it is neither logged nor tracked as a showing of the
    // screen. Later ones are.
    if (!mIsStarted) {
        mIsStarted = true;
        return;
    }
    Log::Info("Screens: showing ", NAME);
    Game().GetTracking().AddScreen(NAME);
}

// Hiding the view must not lose a win, so a step still in motion is booked here at once.
void Reward::OnDisable()
{
    if (ItemBall3D) ItemBall3D->SetActive(false);
    // Closed before the bar got there: the win still counts its step.
    if (mTimerEnergy) EndFill();
}

void Reward::Update()
{
    if (mTimerEnergy) {
        mTimerEnergy->Update(Time::DeltaTime());
        // GetTimePercent is taken as the share of time left, so the bar climbs from mCurrentValue
        // to one step above it: from 2, with a quarter of the time left, it shows 2.75.
        ShowBar(mCurrentValue + (1.0f - mTimerEnergy->GetTimePercent()));
        // EndFill drops the timer, so this has to be the last use of it in the frame.
        if (mTimerEnergy->JustFinished()) EndFill();
    }
    // The ball turns by a fixed angle each frame while its holder is on; OnDisable switches the
    // holder off, which stops it.
    if (mBallUnlock && ItemBall3D && ItemBall3D->IsActiveSelf()) {
        RectTransform* rect = mBallUnlock->GetComponent<RectTransform>();
        rect->SetRotation(rect->GetRotation() - BALL_TURN_DEGREES);
    }
}

// [SECTION] What the session calls

void Reward::IncreaseEnergy()
{
    const int goal = ProgressCount();
    if (ProgressorReward) ProgressorReward->MaxValue = static_cast<float>(goal);   // the goal may have changed remotely
    ::ProfileMgr* profile = Profile();
    // Without a profile the bar still plays from 0 to 1, but EndFill has nowhere to book the step.
    int progress = profile ? profile->RewardProgressCount() : 0;
    // A bar already full (the goal was lowered since) is a gift the player has filled: it is booked as one.
    if (profile && progress >= goal) {
        // For example, with 4 steps saved and the goal lowered to 3, the count goes back to 0, one
        // gift is added and the bar shows 3 / 3.
        profile->SetRewardCompleteCount(profile->RewardCompleteCount() + 1);
        profile->SetRewardProgressCount(0);
        progress = 0;
        // With no timer left, neither Update nor OnDisable can book a further step for this gift.
        mTimerEnergy.reset();
        mCurrentValue = static_cast<float>(goal);
        ShowBar(mCurrentValue);
        ShowCompleted(true);
    } else {
        // The value before this win. The profile is not changed yet; EndFill does that when the
        // animation is over.
        mCurrentValue = static_cast<float>(progress);
        ShowBar(mCurrentValue);
        mTimerEnergy.emplace();
        mTimerEnergy->SetDuration(FILL_TIME);
        ShowCompleted(false);
        // The player can move on once the step has been booked; EndFill brings the button back.
        if (ButtonNext) ButtonNext->SetActive(false);
    }
    // Puts the closed gift back, since an earlier OpenReward may have left the ball and its glow
    // on show.
    if (ItemTrophy) ItemTrophy->SetActive(true);
    if (ItemBall) ItemBall->SetActive(false);
    if (ItemBall3D) ItemBall3D->SetActive(false);
    if (RewardAppear) RewardAppear->GetGameObject().SetActive(false);
}

// Serves two callers: with this view on show the gift turns into the ball, while from the shop
// nothing is drawn here. Either way one gift is used up and the unlock is tracked.
void Reward::OpenReward(std::string_view ballId)
{
    ISessionTracking& tracking = Game().GetTracking();
    if (View::IsObjectShown(GetGameObject())) {
        // A ball from an earlier gift is removed first, or the two would lie on top of each other
        // in the holder.
        if (mBallUnlock) GetScene().Destroy(mBallUnlock);
        RectTransform* ball = Node(ItemBall3D->GetTransform(), "BallUnlock", {0.5f, 0.5f}, {BALL_SIZE, BALL_SIZE});
        Image* image = ball->GetGameObject().AddComponent<Image>();
        image->Shape = Image::SHAPE::SPRITE;
        ::ShopMgr* balls = Balls();
        // Without a shop, BallIcon gets a null shop and an empty sprite.
        image->Sprite = BallIcon(balls, balls ? balls->GetBallSprite(ballId) : std::string());
        image->RaycastTarget = false;
        ball->GetTransform().SetLocalScale(glm::vec3(BALL_SCALE));
        mBallUnlock = &ball->GetGameObject();
        if (RewardAppear) {
            RewardAppear->GetGameObject().SetActive(true);
            // Starts small so the tween has room to grow it; OUT_BACK overshoots full size a
            // little before it settles, which gives the pop.
            RewardAppear->GetTransform().SetLocalScale(glm::vec3(0.3f));
            UiTweens::Scale(*RewardAppear, 1.0f, 0.45f).SetEase(Ease::OUT_BACK);
        }
        if (ItemTrophy) ItemTrophy->SetActive(false);
        // The gift is open: it no longer offers itself, so a second tap cannot ask for a second video.
        if (ObjectRewardComplete) ObjectRewardComplete->SetActive(false);
        if (ItemBall) ItemBall->SetActive(true);
        if (ItemBall3D) ItemBall3D->SetActive(true);
        tracking.TrackingButtonClick("Open Reward at Reward Screen");
    } else {
        tracking.TrackingButtonClick("Open Reward at Shop");
    }
    // Takes off the gift that EndFill or IncreaseEnergy added. The count stops at 0, so 2 becomes
    // 1 and 0 stays 0.
    if (::ProfileMgr* profile = Profile()) profile->SetRewardCompleteCount(std::max(profile->RewardCompleteCount() - 1, 0));
    tracking.Track1st(TrackingMgr::SHOP_UNLOCK_BALL);
}

// [SECTION] Helpers

// Without creating a session controller: a hide may come while the scene is going away.
::ProfileMgr* Reward::Profile() const
{
    // The view's own field comes first, then the session's. With neither the result is null, which
    // callers have to check for.
    return ProfileMgr ? ProfileMgr : GameMgr::HasInstance() ? Game().ProfileMgr : nullptr;
}
::ShopMgr* Reward::Balls() const { return ShopMgr ? ShopMgr : GameMgr::HasInstance() ? Game().ShopMgr : nullptr; }

// Moves the bar smoothly but counts the text in whole steps, so it is formatted and set again just
// when the step number changes, not on every frame.
void Reward::ShowBar(float value)
{
    if (ProgressorReward) ProgressorReward->SetValue(value);
    // The small addition keeps rounding errors from hiding a finished step: 2.99995 counts as 3,
    // while 2.75 is still 2.
    const int steps = static_cast<int>(std::floor(value + 1e-4f));
    if (!TextSteps || steps == mShownSteps) return;
    mShownSteps = steps;
    std::snprintf(mStepsBuffer, sizeof(mStepsBuffer), "%d / %d", steps, ProgressCount());
    TextSteps->SetText(mStepsBuffer);
}

// Finishes one step, from Update when the time is up or from OnDisable when the view closes early.
// Dropping the timer first ensures the same win is not booked twice.
void Reward::EndFill()
{
    mTimerEnergy.reset();
    ShowBar(mCurrentValue + 1.0f);
    if (::ProfileMgr* profile = Profile()) {
        // With a goal of 4 and 3 steps saved, the count reaches 4, one gift is added and the count
        // returns to 0. The bar is not redrawn after that, so it still shows the full 4 / 4.
        profile->SetRewardProgressCount(profile->RewardProgressCount() + 1);
        if (profile->RewardProgressCount() >= ProgressCount()) {
            profile->SetRewardCompleteCount(profile->RewardCompleteCount() + 1);
            profile->SetRewardProgressCount(0);
            ShowCompleted(true);
        }
    }
    if (ButtonNext) ButtonNext->SetActive(true);
}

// Swaps the filling group for the offer to open the gift, or back. Passing false leaves the
// continue button alone, so IncreaseEnergy hides it itself.
void Reward::ShowCompleted(bool completed)
{
    if (ObjectRewardFill) ObjectRewardFill->SetActive(!completed);
    if (ObjectRewardComplete) ObjectRewardComplete->SetActive(completed);
    if (completed && ButtonNext) ButtonNext->SetActive(true);
    // The full gift bounces as it turns complete.
    if (completed && ItemTrophy) UiTweens::PunchScale(*ItemTrophy->GetComponent<RectTransform>(), 0.25f, 0.5f, 6, 0.5f);
}
