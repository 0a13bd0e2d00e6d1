// BandFluxOnsetAnalysis — the game's onset detector: the rise of log-spaced band levels, each band measured
// against its own recent peak, on three time scales (a note frame, a short hit frame and a long swell frame for
// notes that fade in), then peaks picked against a local mean, kept only where the clip gets audibly louder (and,
// unless they strike, louder than a held note's last tremble), and each onset moved back to its attack; soft hits
// under a louder sound's decay, which the bands barely show, come from aubio's high-frequency-content detector
// where the hit frame confirms them. Every span is set in seconds and every level is relative to the clip's own,
// so one setting holds at any sample rate, channel count and master level. The defaults were chosen on the
// development clips of tools/onset-eval (tune.py and onset-tune try settings there) and are measured on its
// held-out clips; change them only with that evaluation beside you.
#pragma once
#include "game/content/onset/OnsetAnalysis.h"

class BandFluxOnsetAnalysis : public OnsetAnalysis {
public:
    struct Settings {
        float windowSeconds;        // the note frame: long enough to tell one note from the next
        float hopSeconds;           // step between frames
        float lowHz, highHz;        // the bands span up to highHz (cut below the rate's Nyquist limit)
        int bandsPerOctave;
        float hitWindowSeconds;     // the hit frame: short, so a soft hit right after a loud one stands out
        float hitLowHz;             // of its decay; its bands start here,
        int hitBandsPerOctave;      // are wider,
        float hitSpanSeconds;       // and rise over this span
        float hitWeight;            // their share of the onset function (0: notes only)
        float swellWindowSeconds;   // the swell frame: long, for bowed and blown notes that take a while to sound;
        float swellLagSeconds;      // its rise is over the frames from this far back,
        float swellSpanSeconds;     // over this span,
        float swellRisingSeconds;   // and counts only in bands still rising over this (so a decaying hit's does not)
        float swellWeight;          // its share of the onset function (0: none)
        float compression;          // band value: log(1 + compression * level / the band's recent peak)
        float floorDb;              // bands this far below the clip's level count as silence
        float whitenSeconds;        // a band's recent peak fades to a thousandth over this
        float whitenFloorDb;        // ... and is never taken below this, relative to the clip's level
        float lagSeconds;           // a band's rise is over its largest value in the frames from this far back ...
        float spanSeconds;          // ... over this span, so a decaying note's flicker stays under its own level
        float peakSeconds;          // an onset is the largest value within this on each side ...
        float meanBefore, meanAfter;    // ... above meanWeight times the mean over this window around it ...
        float meanWeight;
        float delta;                // ... plus this (in mean log rise per band)
        float minGapSeconds;        // closer onsets are one: the first,
        float firstRatio;           // unless it is below this share of the second (above 1: always the stronger)
        float echoSeconds;          // within this after an onset, a peak must reach
        float echoRatio;            // this fraction of the onset's own (one ringing note fires once)
        float proposeThreshold;     // soft hits found by high-frequency content (aubio's, at this threshold) are added
        float proposeSpecflux;      // (and spectral flux's, at this threshold; 0: not)
        float proposeHitRise;       // where the hit frame rises by this (0: none are)
        float proposeReachSeconds;  // within this of the hit,
        float proposeApartSeconds;  // and no onset is this near,
        float proposeFlatness;      // in a stretch at least this noise-like (spectral flatness, median over
        float proposeFlatSeconds;   // this on each side, of the hit frame between
        float proposeFlatHz;        // this
        float proposeFlatTopHz;     // and this; 0: anywhere)
        float audibleFloor;         // a peak must make the clip this much louder where it rises (0: any rise)
        float audibleSeconds;       // within this of it,
        float audibleLocalRatio;    // or this share of the largest such rise over
        float audibleLocalSeconds;  // this before it, when that is less (0: the floor alone),
        float audibleMinimum;       // but never less than this
        float audibleStrongFlux;    // a peak of the onset function at least this high needs only to make it
        float audibleStrongFloor;   // this much louder (0: no peak is),
        float audibleHitRise;       // and so does one where the hit frame rises by this,
        float audibleHitFloor;      // by this much (0 rise: no peak)
        float lastingShare;         // of how much louder a peak makes it, this share must be over the loudest of the
        float lastingSeconds;       // frames this far back, too (a held note that trembles only returns there),
        float lastingHit;           // unless the hit frame rises by this (0 share: no such test)
        float hitReachSeconds;      // the hit frame's rise within this of a peak is the peak's
        float snapRise;             // an onset moves to the sharpest hit-frame rise of at least this
        float snapBackSeconds;      // from this far before it
        float snapAheadSeconds;     // to this far after it, or else to the first rise of at least
        float snapFarRise;          // this up to
        float snapFarSeconds;       // this far after it (0: not); without one (a note that fades in) it moves back
        float attackFraction;       // to the first frame of its rise above this fraction of its peak,
        float attackSeconds;        // at most this far
    };
    static Settings DefaultSettings();

    BandFluxOnsetAnalysis() : mSettings(DefaultSettings()) {}
    explicit BandFluxOnsetAnalysis(Settings settings) : mSettings(settings) {}

    std::vector<Onset> Analyze(const float* mono, size_t frames, int sampleRate, const Progress& progress) const override;
    const Settings& GetSettings() const { return mSettings; }

    // What an analysis saw, frame by frame, for tuning (tools/onset-eval/onset-tune --trace).
    struct Trace {
        double secondsPerFrame = 0.0;
        std::vector<float> flux, hit, audible;   // the onset function, the hit frame's rise, how much louder,
        std::vector<float> lasting;              // ... and how much louder than the last fifth of a second
        std::vector<int> peaks;             // the frames picked, before they move to their attacks
        std::vector<Onset> proposals;       // the hits proposed; strength: 0 taken, 1 an onset near, 2 one taken
                                            // near, 3 no hit-frame rise, 4 nothing noise-like around
    };
    void SetTrace(Trace* trace) { mTrace = trace; }

private:
    void AddHits(std::vector<Onset>& onsets, const float* mono, size_t frames, int sampleRate, const std::vector<float>& hitRise,
                 const std::vector<float>& flatness, double secondsPerFrame, const Progress& progress) const;

    Settings mSettings;
    Trace* mTrace = nullptr;
};
