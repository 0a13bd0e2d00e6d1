/*
 * Builds the defeat popup in code and runs it: a completion percentage that counts up, and either
 * a timed offer to continue for a video or a plain decline button. Build makes the node tree once,
 * stores the widgets the other methods drive, and leaves the popup inactive. SetInfo supplies the
 * song and the percentage, OnEnable picks the layout each time the popup is shown, and Update runs
 * the countdown. Button presses leave as game events through the session's views, so nothing here
 * closes the popup or resumes the run.
 */
#include "game/screens/YouLose.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/core/GameEvents.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/SoundEffects.h"
#include "game/session/GameMgr.h"

using namespace ScreenKit;

namespace {

// Through the session's views, so the screen flow's listener and the graph hear it.
void Send(GameEventKey key) { GameMgr::Instance()->GetViews().SendGameEvent(key); }

// A bar on a translucent track: a pill fill stretched from the left.
::ProgressBar* Bar(Transform& parent, const char* name, glm::vec2 size, glm::vec2 position, const Color& top,
                   const Color& bottom, const Color& track)
{
    RectTransform* rect = Node(parent, name, {0.5f, 0.5f}, size, position);
    Panel(*rect, track, track, size.y * 0.5f, false)->RaycastTarget = false;
    RectTransform* fillRect = Canvas::CreateNode("Fill", rect->GetTransform());
    fillRect->Stretch(7);
    // The radius shrinks by the same 7 units as the inset, keeping both ends round: a 54 high
    // track has radius 27, its fill is 40 high with radius 20.
    Image* fill = Panel(*fillRect, top, bottom, size.y * 0.5f - 7, false);
    fill->RaycastTarget = false;
    ::ProgressBar* bar = rect->GetGameObject().AddComponent<::ProgressBar>();
    bar->Fill = fill;
    return bar;
}

} // namespace

// The components belong to the nodes under canvasRoot, so the returned pointer is for use, not for
// deleting. The widget fields must be set before ShowPercent runs at the end, since it skips null
// ones.
YouLose* YouLose::Build(Transform& canvasRoot)
{
    RectTransform* root = Canvas::CreateNode(std::string(NAME), canvasRoot);
    root->Stretch();
    GameObject& object = root->GetGameObject();
    View* view = object.AddComponent<View>();
    view->Transition = View::TRANSITION::SCALE_FADE;
    YouLose* lose = object.AddComponent<YouLose>();
    Transform& t = root->GetTransform();

    // The run is over but the road is still there: a violet veil over it.
    RectTransform* veil = Canvas::CreateNode("Veil", t);
    veil->Stretch();
    Image* veilImage = Panel(*veil, Hex(0x2B1A5E, 0.55f), Hex(0x12052E, 0.85f), 0, false);
    veilImage->CornerRadius = 0;

    RectTransform* panel = PopupPanel(t, {900, 1060}, "SO CLOSE!");
    Transform& p = panel->GetTransform();

    RectTransform* progress = Node(p, "Progress", {0.5f, 1.0f}, {760, 200}, {0, -215});
    lose->TextPercent = Label(progress->GetTransform(), "100% COMPLETE  ", 60, INK);
    lose->TextPercent->GetGameObject().SetName("Percent");
    lose->TextPercent->GetComponent<RectTransform>()->SetAnchoredPosition({0, 40});
    lose->ProgressBar = Bar(progress->GetTransform(), "Bar", {700, 54}, {0, -50}, GOLD_TOP, GOLD_BOTTOM, Hex(0x2B1A5E, 0.15f));

    // The continue offer: a countdown ring round the ball, and a big green video button under it.
    RectTransform* ring = Node(p, "Countdown", {0.5f, 1.0f}, {250, 250}, {0, -515});
    Image* track = ring->GetGameObject().AddComponent<Image>();
    track->Shape = Image::SHAPE::CIRCLE;
    track->SetColor(Hex(0x2B1A5E, 0.12f));
    track->RaycastTarget = false;
    RectTransform* sweepRect = Canvas::CreateNode("Sweep", ring->GetTransform());
    sweepRect->Stretch();
    Image* sweep = sweepRect->GetGameObject().AddComponent<Image>();
    sweep->Shape = Image::SHAPE::CIRCLE;
    sweep->SetColor(PINK_TOP);
    sweep->HasGradient = true;
    sweep->GradientBottom = PINK_BOTTOM;
    sweep->Fill = Image::FILL::RADIAL;
    sweep->RaycastTarget = false;
    // The smaller disc covers the middle of the sweep, leaving a visible ring (250 - 196) / 2 = 27
    // units thick; its radius 98 is half its size.
    RectTransform* inner = Node(ring->GetTransform(), "Inner", {0.5f, 0.5f}, {196, 196});
    Panel(*inner, Color::White(), Hex(0xF3EEFF), 98, false)->RaycastTarget = false;
    Icon(inner->GetTransform(), ICON_BALL, {0.5f, 0.5f}, {130, 130}, {0, 0}, Color::White());
    lose->ProgressCountdown = ring->GetGameObject().AddComponent<::ProgressBar>();
    // The component sits on the ring node but drives the sweep image above the track, so hiding
    // this one object hides the whole countdown.
    lose->ProgressCountdown->Mode = ::ProgressBar::MODE::FILL_AMOUNT;
    lose->ProgressCountdown->Fill = sweep;

    lose->ButtonWatchAds = Pill(p, "Continue", {0.5f, 1.0f}, {600, 170}, {0, -790}, GREEN_TOP, GREEN_BOTTOM, "");
    Icon(lose->ButtonWatchAds->GetTransform(), ICON_VIDEO, {0.0f, 0.5f}, {92, 92}, {100, 0}, Color::White());
    Text* label = Label(lose->ButtonWatchAds->GetTransform(), "CONTINUE", 64, Color::White());
    // Moved right of centre to leave room for the video icon at the pill's left end.
    label->GetComponent<RectTransform>()->SetAnchoredPosition({50, 0});
    label->ShadowColor = Hex(0x000000, 0.25f);
    label->ShadowOffset = {0, -4};
    lose->ButtonWatchAds->AddClickListener([] { Send(GameEvents::CONTINUE); });

    lose->ButtonNoThanks = Pill(p, "NoThanks", {0.5f, 0.0f}, {420, 124}, {0, 100}, Hex(0xB9AEDB), Hex(0x9A8CC8),
                                "NO, THANKS", 44);
    lose->ButtonNoThanks->AddClickListener([] { Send(GameEvents::NO_THANKS); });

    // Replaces the placeholder text and sets the bar to zero before the popup is first seen.
    lose->ShowPercent(0.0f);
    object.SetActive(false);
    return lose;
}

// Writes into the caller's buffer and returns the length; no terminating null is added, so the
// result must be read with that length.
size_t YouLose::FormatPercent(float value, char* out, size_t capacity)
{
    constexpr std::string_view SUFFIX = "% COMPLETE";
    // Rounds down so that an unfinished run never reads as complete: 0.996 gives 99, and 100 needs
    // the full 1.0.
    const int percent = static_cast<int>(std::floor(value * 100.0f));
    const auto number = std::to_chars(out, out + capacity, percent);
    size_t length = static_cast<size_t>(number.ptr - out);
    // Cuts the suffix to the room left: with a capacity of 8, "56" leaves 6 characters and the
    // text ends as "56% COMP".
    const size_t suffix = std::min(SUFFIX.size(), capacity - length);
    std::memcpy(out + length, SUFFIX.data(), suffix);
    return length + suffix;
}

// [SECTION] Life cycle

void YouLose::OnEnable()
{
    // The first enable only sets the flag, with no tracking or countdown, because Build adds this
    // component while its object is still active.
    if (!mIsStarted) {
        mIsStarted = true;
        return;
    }
    Log::Info("Screens: showing ", NAME);
    GameMgr* game = GameMgr::Instance();
    game->GetTracking().AddScreen(NAME);
    // Asked once per showing: a video that becomes available or is lost later does not change the
    // layout until the next enable.
    const bool video = IsShowContinue();
    if (ProgressCountdown) ProgressCountdown->GetGameObject().SetActive(video);
    if (ButtonWatchAds) ButtonWatchAds->GetGameObject().SetActive(video);
    // With an offer on screen the decline button stays hidden until Update sees the countdown
    // finish; without one it is there at once.
    if (ButtonNoThanks) ButtonNoThanks->GetGameObject().SetActive(!video);
    mHasCountdown = video;
    if (video) {
        mTimerContinue.SetDuration(COUNTDOWN_TIME);
        if (ProgressCountdown) ProgressCountdown->SetValue(ProgressCountdown->MaxValue);
        if (mSongInfo) Log::Info("YouLose: continue offered for ", mSongInfo->ID, " at you_lose");
        // Uses the song stored by SetInfo, which therefore has to run before the popup is shown,
        // or the impression carries the previous song or none.
        game->GetTracking().TrackingContinueImpression(mSongInfo, "you_lose");
    }
}

void YouLose::Update()
{
    if (!mHasCountdown) return;
    // The fraction before this frame's step: the bar starts full on the first shown frame.
    const float left = mTimerContinue.GetTimePercent();
    // Going from 3.01 to 2.99 seconds takes the rounded-up value from 4 to 3 and plays one tick; a
    // long frame that crosses two whole seconds still plays just one.
    const float secondsBefore = std::ceil(mTimerContinue.GetTime());
    mTimerContinue.Update(Time::DeltaTime());
    // A tick on each whole second the countdown passes, the last one as it runs out.
    if (std::ceil(mTimerContinue.GetTime()) < secondsBefore) SoundEffects::Play(SoundEffects::SOUND::COUNTDOWN);
    if (ProgressCountdown) ProgressCountdown->SetValue(left * ProgressCountdown->MaxValue);
    if (mTimerContinue.JustFinished() && ButtonNoThanks) ButtonNoThanks->GetGameObject().SetActive(true);
}

// [SECTION] What the session calls

void YouLose::SetInfo(const SongInfoPtr& songInfo, float percent, int /*score*/)
{
    // Negative progress counts as zero; there is no upper limit, so a value above 1 would show
    // more than 100%.
    const float target = std::max(percent, 0.0f);
    // Stops a count still running from an earlier call, found by the target set below, so two
    // tweens never write to the same text and bar.
    Tweens::Kill(this);
    ShowPercent(0.0f);
    Tweens::To([] { return 0.0f; }, [this](float value) { ShowPercent(value); }, target, PERCENT_COUNT_TIME)
        .SetEase(Ease::OUT_QUAD)
        .SetTarget(this)
        .SetLink(GetGameObject());
    mSongInfo = songInfo;
}

bool YouLose::IsShowContinue() const { return GameMgr::Instance()->RewardVideoAvailable(); }

void YouLose::ShowPercent(float value)
{
    if (ProgressBar) ProgressBar->SetValue(value);
    if (!TextPercent) return;
    char buffer[32];
    // The 32 bytes always suffice: an int takes at most 11 characters and the suffix 10.
    TextPercent->SetText(std::string_view(buffer, FormatPercent(value, buffer, sizeof(buffer))));
}
