/*
 * Measures how late the player taps to a click track and stores the median as the audio offset.
 * Showing the view makes the track, clears the old taps and starts playing; hiding it releases the
 * track. Each press on the pad compares the track time being heard with the nearest beat, and the
 * twelfth one saves the result through AudioOffset. The ring's pulse and the taps read the same
 * clock, GetHeardTrackTime, so what the player sees agrees with what is measured. The offset
 * itself lives in AudioOffset, and the view reads it back after every change.
 */
#include "game/screens/Calibration.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/core/AudioOffset.h"
#include "game/core/GameEvents.h"
#include "game/screens/ScreenKit.h"
#include "game/session/GameMgr.h"

using namespace ScreenKit;

namespace {

constexpr int TRACK_RATE = 48000;
constexpr float PAD_SIZE = 520.0f;
// Measured from the top edge, where the pad and its ring are anchored; negative goes down.
constexpr float PAD_Y = -860.0f;
constexpr double PULSE_TIME = 0.12;          // seconds the ring takes to settle after a click

// The pad takes the tap as the finger comes down, not when it lifts: a click's timing is in the press.
class TapPad : public Button {
public:
    // Set by Build right after the pad is made. The pad gets no click listener, so lifting the
    // finger does not count a second tap.
    Calibration* Owner = nullptr;
    void OnPointerDown(const PointerEvent& event) override
    {
        Button::OnPointerDown(event);
        if (Owner) Owner->Tap();
    }
};

void Send(GameEventKey key) { GameMgr::Instance()->GetViews().SendGameEvent(key); }

// 35 gives "+35 ms", 0 gives "0 ms" and -20 gives "-20 ms"; the minus comes from to_string.
std::string SignedMs(int32_t ms) { return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms"; }

} // namespace

// [SECTION] Building

Calibration* Calibration::Build(Transform& canvasRoot)
{
    RectTransform* root = Canvas::CreateNode(NAME, canvasRoot);
    root->Stretch();
    GameObject& object = root->GetGameObject();
    object.AddComponent<View>()->Transition = View::TRANSITION::SCALE_FADE;
    Calibration* view = object.AddComponent<Calibration>();
    view->Track = object.AddComponent<AudioSource>();
    Transform& t = root->GetTransform();

    RectTransform* sky = Canvas::CreateNode("Sky", t);
    sky->Stretch();
    Panel(*sky, SKY_TOP, SKY_BOTTOM, 0, false);

    RectTransform* title = Node(t, "Title", {0.5f, 1.0f}, {800, 130}, {0, -190});
    Text* titleText = Label(title->GetTransform(), "AUDIO SYNC", 84, Color::White());
    titleText->ShadowColor = Hex(0x12052E, 0.4f);
    titleText->ShadowOffset = {0, -7};
    Button* close = CloseButton(t, {1.0f, 1.0f}, {-110, -110});
    close->AddClickListener([view] { view->Close(); });

    RectTransform* hint = Node(t, "Hint", {0.5f, 1.0f}, {920, 140}, {0, -340});
    view->ObjectHint = Label(hint->GetTransform(), "", 48, Hex(0xFFFFFF, 0.9f));

    // The pad: a ring that swells on each click behind a big round button.
    RectTransform* pulse = Node(t, "Pulse", {0.5f, 1.0f}, glm::vec2(PAD_SIZE + 90.0f), {0, PAD_Y});
    // Half the width as corner radius makes a circle: 520 + 90 is 610 wide, radius 305, which
    // leaves 45 showing round the pad.
    Panel(*pulse, Hex(0xFFFFFF, 0.28f), Hex(0xFFFFFF, 0.18f), (PAD_SIZE + 90.0f) / 2.0f, false)->RaycastTarget = false;
    view->TapPulse = pulse;
    RectTransform* pad = Node(t, "Tap", {0.5f, 1.0f}, glm::vec2(PAD_SIZE), {0, PAD_Y});
    Panel(*pad, GREEN_TOP, GREEN_BOTTOM, PAD_SIZE / 2.0f, true);
    TapPad* tap = pad->GetGameObject().AddComponent<TapPad>();
    tap->Owner = view;
    tap->PressedScale = 0.95f;
    view->ButtonTap = tap;
    Text* tapText = Label(pad->GetTransform(), "TAP", 110, Color::White());
    tapText->OutlineWidth = 6;
    tapText->OutlineColor = Hex(0x0E7A40, 0.6f);

    RectTransform* progress = Node(t, "Progress", {0.5f, 1.0f}, {600, 80}, {0, PAD_Y - PAD_SIZE / 2.0f - 110.0f});
    view->ObjectProgress = Label(progress->GetTransform(), "", 56, Color::White());

    // The offset, with − and + on either side of it.
    RectTransform* card = Node(t, "OffsetCard", {0.5f, 0.0f}, {900, 300}, {0, 380});
    Panel(*card, Color::White(), Hex(0xF3EEFF), 60, true)->RaycastTarget = false;
    Transform& c = card->GetTransform();
    RectTransform* caption = Node(c, "Caption", {0.5f, 1.0f}, {500, 60}, {0, -58});
    Label(caption->GetTransform(), "AUDIO OFFSET", 40, INK_SOFT);
    RectTransform* value = Node(c, "Offset", {0.5f, 0.5f}, {420, 130}, {0, -24});
    view->ObjectOffset = Label(value->GetTransform(), "", 96, INK);
    Button* minus = RoundButton(c, "Minus", {0.0f, 0.5f}, 150, {130, -24}, PINK_TOP, PINK_BOTTOM);
    RectTransform* bar = Node(minus->GetTransform(), "Bar", {0.5f, 0.5f}, {54, 14});   // the font has no minus sign
    Panel(*bar, Color::White(), Color::White(), 7, false)->RaycastTarget = false;
    minus->AddClickListener([view] { view->Nudge(-STEP_MS); });
    Button* plus = RoundButton(c, "Plus", {1.0f, 0.5f}, 150, {-130, -24}, GREEN_TOP, GREEN_BOTTOM);
    Label(plus->GetTransform(), "+", 110, Color::White());
    plus->AddClickListener([view] { view->Nudge(STEP_MS); });
    RectTransform* note = Node(t, "Note", {0.5f, 0.0f}, {940, 120}, {0, 170});
    Label(note->GetTransform(), "Above 0: the sound reaches you late", 40, Hex(0xFFFFFF, 0.85f));

    object.SetActive(false);
    return view;
}

AudioClipPtr Calibration::MakeClickTrack()
{
    // The track ends one beat period after its last click starts: 0.5 + 16 × 60/117 is about 8.705
    // s, or 417846 frames.
    const int frames = static_cast<int>((FIRST_BEAT + BEAT_PERIOD * TRACK_BEATS) * TRACK_RATE);
    std::vector<int16_t> samples(static_cast<size_t>(frames), 0);
    const int clickFrames = TRACK_RATE * 40 / 1000;
    for (int beat = 0; beat < TRACK_BEATS; ++beat) {
        // Each start is worked out from the beat's own time, so rounding stays within half a frame
        // and never adds up. Beat 1 falls at 48615.38 and starts at frame 48615.
        const int start = static_cast<int>(std::lround((FIRST_BEAT + BEAT_PERIOD * beat) * TRACK_RATE));
        const double pitch = beat % 4 == 0 ? 1760.0 : 1320.0;
        // A click lasts 1920 frames, 40 ms. The second condition keeps the writes inside the
        // buffer if the constants ever change; with these the last click ends well before the
        // track does.
        for (int i = 0; i < clickFrames && start + i < frames; ++i) {
            const double s = static_cast<double>(i) / TRACK_RATE;
            // Sharp onset, quick decay: the click is heard at its first frame.
            samples[static_cast<size_t>(start + i)] =
                static_cast<int16_t>(std::lround(22000.0 * std::exp(-s / 0.008) * std::sin(2.0 * std::numbers::pi * pitch * s)));
        }
    }
    return std::make_shared<const AudioClip>("click_track", 1, TRACK_RATE, std::move(samples));
}

// [SECTION] Life cycle

void Calibration::OnEnable()
{
    // Made while the view shows: most players never open it, and the track is most of a megabyte.
    if (!mClip) mClip = MakeClickTrack();
    // Each showing starts a new measurement; taps left from an unfinished one are dropped.
    mErrors.clear();
    mSaved = false;
    if (Track && mClip) {
        Track->SetClip(mClip);
        Track->SetLoop(false);
        Track->SetTime(0.0f);
        Track->Play();
    }
    ShowOffset();
    ShowProgress();
}

void Calibration::OnDisable()
{
    if (Track) Track->SetClip(nullptr);     // stops it, and lets the track go
    mClip.reset();
}

void Calibration::Update()
{
    if (Input::BackKeyDown()) {
        Close();
        return;
    }
    // The track ran out: it starts again on the same beats, so a measurement under way goes on.
    if (Track && mClip && !Track->IsPlaying()) {
        Track->SetTime(0.0f);
        Track->Play();
    }
    if (!TapPulse) return;
    float scale = 1.0f;
    // Before the first beat the ring rests at 1. Without that check fmod would give a negative
    // time and the exponential would blow the ring up.
    if (const std::optional<double> heard = GetHeardTrackTime(); heard && *heard >= FIRST_BEAT) {
        const double since = std::fmod(*heard - FIRST_BEAT, BEAT_PERIOD);
        // The ring is 1.12 times its size on the click, about 1.044 after 0.04 s and 1.006 after
        // PULSE_TIME.
        scale += 0.12f * static_cast<float>(std::exp(-since / (PULSE_TIME / 3.0)));
    }
    TapPulse->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

// [SECTION] Operations

void Calibration::Tap()
{
    const std::optional<double> heard = GetHeardTrackTime();
    if (!heard || *heard < FIRST_BEAT - BEAT_PERIOD / 2.0) return;     // before the first click: nothing to be late for
    // The tap after a saved measurement is the first of a new one, and it counts.
    if (mSaved) {
        mErrors.clear();
        mSaved = false;
    }
    // Heard at 1.05 s, the tap is 1.07 periods after the first beat, so it belongs to beat 1 at
    // 1.0128 s and its error is about 0.037 s late. An early tap gives a negative error. Rounding
    // keeps errors within half a period, about 256 ms either way, so a greater delay would be read
    // against the next beat.
    const double beat = std::round((*heard - FIRST_BEAT) / BEAT_PERIOD);
    mErrors.push_back(*heard - (FIRST_BEAT + beat * BEAT_PERIOD));
    if (static_cast<int>(mErrors.size()) >= TAPS) {
        // The median replaces the stored offset, including changes made with − and +.
        AudioOffset::SetMs(MedianMs(mErrors));
        mSaved = true;
        ShowOffset();
    }
    ShowProgress();
}

// Taps already collected stay, so a measurement under way goes on after a change by hand.
void Calibration::Nudge(int ms)
{
    AudioOffset::SetMs(AudioOffset::GetMs() + ms);
    ShowOffset();
}

// Only sends the event; hiding the view is left to whoever handles it.
void Calibration::Close() { Send(GameEvents::CLOSE_CALIBRATION); }

// [SECTION] Queries

std::optional<double> Calibration::GetHeardTrackTime() const
{
    if (!Track || !Track->IsPlaying()) return std::nullopt;
    if (std::optional<double> heard = Track->GetHeardTime()) return heard;
    // Just after a start the device is still heard from before it: the track's own position, less the latency.
    const AudioDevice* device = AudioMixer::Main().GetDevice();
    // Can be below zero right after a start: position 0 with a latency of 0.05 s gives -0.05.
    // Update and Tap both compare the time with the first beat before using it. With no device the
    // latency counts as 0.
    return static_cast<double>(Track->GetTime()) - (device ? device->GetLatency() : 0.0);
}

// Takes a copy because it sorts, which leaves the caller's taps in order. A median keeps one stray
// tap from shifting the result much. With twelve taps it averages the sixth and seventh: 0.030 and
// 0.034 give 32 ms. No taps give 0.
int32_t Calibration::MedianMs(std::vector<double> errors)
{
    if (errors.empty()) return 0;
    std::sort(errors.begin(), errors.end());
    const size_t n = errors.size();
    const double median = n % 2 ? errors[n / 2] : (errors[n / 2 - 1] + errors[n / 2]) / 2.0;
    return static_cast<int32_t>(std::lround(median * 1000.0));
}

// [SECTION] Helpers

void Calibration::ShowOffset()
{
    if (ObjectOffset) ObjectOffset->SetText(SignedMs(AudioOffset::GetMs()));
}

// Follows mErrors and mSaved, so it must run after either changes: "7 / 12" during a measurement,
// "SAVED" once it is kept.
void Calibration::ShowProgress()
{
    const int taps = static_cast<int>(mErrors.size());
    if (ObjectProgress) ObjectProgress->SetText(mSaved ? "SAVED" : std::to_string(taps) + " / " + std::to_string(TAPS));
    if (ObjectHint)
        ObjectHint->SetText(mSaved ? "Tap again to measure anew" : "Tap the pad on every click you hear");
}
