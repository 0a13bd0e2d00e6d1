// Calibration — the audio offset view: a click track plays, the player taps the pad along with it, and the
// median of the tap errors (how late each tap came after the click it was heard with) becomes the player's audio
// offset; − and + adjust it by hand. Opened by "open_calibration", closed by its close button or the back key
// ("close_calibration"), back to the main menu.
//
// Nodes (a script names them "Calibration/<Node>"): "Tap", "Minus", "Plus", "Close", and the texts "Offset",
// "Hint", "Progress".
#pragma once
#include <cstdint>
#include <optional>
#include <vector>
#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

class AudioSource;
class Button;
class RectTransform;
class Text;
class Transform;

class Calibration : public Component {
public:
    static constexpr const char* NAME = "Calibration";
    static constexpr double BEAT_PERIOD = 60.0 / 117.0;   // a tempo that does not fall on a 60 Hz frame grid
    static constexpr double FIRST_BEAT = 0.5;             // seconds into the track
    static constexpr int TRACK_BEATS = 16;                // played again from the start as it ends
    static constexpr int TAPS = 12;                       // taps in one measurement
    static constexpr int STEP_MS = 5;                     // what − and + change the offset by

    static Calibration* Build(Transform& canvasRoot);
    // The click track itself: one click per beat, the first beat of each bar higher.
    static AudioClipPtr MakeClickTrack();

    // [SECTION] Life cycle
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // [SECTION] Operations
    void Tap();                                 // a tap on the pad, now
    void Nudge(int ms);                         // the offset changed by hand
    void Close();

    // [SECTION] Queries (the scripted player, tests)
    // Seconds of the click track being heard now; nothing while it is not playing.
    std::optional<double> GetHeardTrackTime() const;
    int GetTapCount() const { return static_cast<int>(mErrors.size()); }
    // The median of `errors` (seconds), rounded to whole milliseconds.
    static int32_t MedianMs(std::vector<double> errors);

    // [SECTION] Scene fields
    AudioSource* Track = nullptr;
    Button* ButtonTap = nullptr;
    RectTransform* TapPulse = nullptr;          // the ring round the pad that swells on each click
    Text* ObjectOffset = nullptr;
    Text* ObjectHint = nullptr;
    Text* ObjectProgress = nullptr;

private:
    void ShowOffset();
    void ShowProgress();

    AudioClipPtr mClip;
    std::vector<double> mErrors;                // seconds, this measurement's taps
    bool mSaved = false;                        // the last measurement ended and was kept
};
