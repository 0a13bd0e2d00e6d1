#include "game/content/onset/BandFluxOnsetAnalysis.h"
#include "game/content/onset/AubioOnsetAnalysis.h"
#include <kiss_fftr.h>
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>

std::unique_ptr<OnsetAnalysis> OnsetAnalysis::CreateDefault() { return std::make_unique<BandFluxOnsetAnalysis>(); }

// [SECTION] Settings
//
// Chosen on the development clips (tools/onset-eval/clips.py), never on the held-out ones.

BandFluxOnsetAnalysis::Settings BandFluxOnsetAnalysis::DefaultSettings()
{
    Settings s;
    s.windowSeconds = 0.072f;       // 0.06 missed more legato steps
    s.hopSeconds = 0.010f;
    s.lowHz = 30.0f;
    s.highHz = 10000.0f;            // below the Nyquist limit of 22.05 kHz, so every rate sees the same bands
    s.bandsPerOctave = 36;          // a third of a semitone: a legato step moves a partial out of its band
    s.hitWindowSeconds = 0.016f;
    s.hitLowHz = 300.0f;
    s.hitBandsPerOctave = 6;
    s.hitSpanSeconds = 0.010f;
    s.hitWeight = 0.08f;            // more doubles pop-band notes (soft hats come from the proposals)
    s.swellWindowSeconds = 0.140f;  // a bowed or blown note takes 0.1-0.2 s to sound
    s.swellLagSeconds = 0.140f;
    s.swellSpanSeconds = 0.100f;
    s.swellRisingSeconds = 0.020f;
    s.swellWeight = 0.36f;          // more doubles the notes of ringing mallets, less misses legato steps
    s.compression = 10.0f;
    s.floorDb = -80.0f;
    s.whitenSeconds = 1.2f;
    s.whitenFloorDb = -40.0f;
    s.lagSeconds = 0.020f;
    s.spanSeconds = 0.050f;         // a ringing note's flicker stays under its own last 50 ms
    s.peakSeconds = 0.020f;
    s.meanBefore = 0.100f;
    s.meanAfter = 0.050f;
    s.meanWeight = 0.8f;
    s.delta = 0.05f;
    s.minGapSeconds = 0.070f;       // a music box strikes each note twice, 50 to 60 ms apart
    s.firstRatio = 0.3f;
    s.echoSeconds = 0.850f;         // a celesta or a bell swells again for most of a second, by a tenth or less
    s.echoRatio = 0.12f;
    s.proposeThreshold = 0.1f;      // quiet fast hats need it (aubio's own 0.058 proposes a xylophone's ring as well)
    s.proposeHitRise = 0.12f;
    s.proposeReachSeconds = 0.010f;
    s.proposeApartSeconds = 0.080f; // nearer, a proposal is mostly the same sound as an onset already found
    s.proposeSpecflux = 0.15f;      // spectral flux finds fast hats at low rates that high-frequency content misses
    s.proposeFlatness = 0.3f;       // drums sit above it, a xylophone or a woodblock ringing on below
    s.proposeFlatHz = 2000.0f;
    s.proposeFlatTopHz = 7000.0f;   // below what a low-rate MP3 keeps
    s.proposeFlatSeconds = 0.5f;
    s.audibleFloor = 0.6f;          // an electric piano's release changes its colour at about 0.5
    s.audibleLocalSeconds = 2.0f;
    s.audibleLocalRatio = 0.20f;    // a soft intro before a loud part keeps its notes
    s.audibleSeconds = 0.030f;
    s.audibleMinimum = 0.06f;       // the faint stir where a quiet file starts is not a note
    s.audibleStrongFlux = 0.4f;     // a soft note's sharp rise, where a louder one a moment before set the floor
    s.audibleStrongFloor = 0.15f;   // lower lets an electric piano's release through again
    s.audibleHitRise = 0.3f;        // a strum the hit frame sees strike, in a band where a louder one set the floor
    s.audibleHitFloor = 0.2f;
    s.lastingShare = 0.3f;          // a trumpet's or a sax's held tone trembles at about 5 Hz
    s.lastingSeconds = 0.200f;      // ... and is back at its last crest within a fifth of a second
    s.lastingHit = 0.15f;           // hats repeat sooner than that, but strike
    s.hitReachSeconds = 0.020f;
    s.snapRise = 0.3f;              // higher leaves plucks placed early, by their note frame
    s.snapBackSeconds = 0.020f;
    s.snapAheadSeconds = 0.020f;    // a muted trumpet's buzz rises as sharply every few frames while it sounds,
    s.snapFarSeconds = 0.050f;      // a jazz guitar's pluck, seen 50 ms early by the long frames
    s.snapFarRise = 0.4f;           // ... and a clarinet's 40 ms after it starts
    s.attackFraction = 0.5f;
    s.attackSeconds = 0.035f;
    return s;
}

namespace {

// [SECTION] Bands

// The level the clip's magnitudes are measured against: a loud hop's RMS (the 90th percentile over the hops
// that are not silent), so a quiet master and a loud one give the same numbers, and leading silence or a
// long fade does not pull the level down.
float ClipLevel(const float* mono, size_t frames, size_t hop)
{
    std::vector<float> rms;
    rms.reserve(frames / hop + 1);
    for (size_t first = 0; first < frames; first += hop) {
        const size_t count = std::min(hop, frames - first);
        double sum = 0.0;
        for (size_t i = 0; i < count; ++i) sum += static_cast<double>(mono[first + i]) * mono[first + i];
        const float value = static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
        if (value > 1e-5f) rms.push_back(value);
    }
    if (rms.empty()) return 0.0f;
    const size_t at = rms.size() * 9 / 10;
    std::nth_element(rms.begin(), rms.begin() + static_cast<std::ptrdiff_t>(at), rms.end());
    return rms[at];
}

// One set of log-spaced bands and the state its rise needs from frame to frame.
class BandSet {
public:
    // `rising` frames (no more than `lag`): a band counts only while its value is at least each of theirs.
    BandSet(int perOctave, float lowHz, int fftSize, int rate, int lag, int span, int rising, const BandFluxOnsetAnalysis::Settings& s)
        : mLag(static_cast<size_t>(lag)), mSpan(static_cast<size_t>(span)), mRising(static_cast<size_t>(std::clamp(rising, 0, lag))),
          mRing(static_cast<size_t>(lag + span))
    {
        // Edges in bins; a band narrower than a bin takes the bin, and bands that would repeat a bin range are
        // merged, so a low rate or a short window just has fewer low bands.
        const double binHz = static_cast<double>(rate) / fftSize;
        const double high = std::min<double>(s.highHz, 0.475 * rate);
        std::vector<int> edges;
        for (int i = 0;; ++i) {
            const double hz = lowHz * std::pow(2.0, static_cast<double>(i) / std::max(1, perOctave));
            const int bin = std::max(1, static_cast<int>(std::lround(hz / binHz)));
            if (edges.empty() || bin > edges.back()) edges.push_back(bin);
            if (hz >= high) break;
        }
        for (size_t i = 0; i + 1 < edges.size(); ++i) mBands.emplace_back(edges[i], edges[i + 1]);
        mPeaks.assign(mBands.size(), 0.0f);
        mHistory.assign(mRing * mBands.size(), 0.0f);     // silence before the first frame
        mLevels.assign(mRing * mBands.size(), 0.0f);
        mReference.assign(mBands.size(), 0.0f);
        mFade = std::pow(0.001f, s.hopSeconds / std::max(s.whitenSeconds, s.hopSeconds));
        mFloor = std::pow(10.0f, s.floorDb / 20.0f);
        mWhitenFloor = std::pow(10.0f, s.whitenFloorDb / 20.0f);
        mCompression = s.compression;
    }
    bool IsEmpty() const { return mBands.empty(); }
    int GetEndBin() const { return mBands.empty() ? 0 : mBands.back().second; }     // no band reads this bin or above

    // The mean rise per band of frame `k`, from its bin magnitudes (relative to the clip's level). `audible`,
    // when given, is set to how much louder the frame is where it rises: the sum over the bins of the bands
    // that rise of their magnitude's rise over the same frames, unwhitened (a sine at the clip's level sounding
    // from silence gives about two, spread over the bins its window covers).
    float Rise(size_t k, const std::vector<float>& magnitudes, float* audible = nullptr)
    {
        const size_t count = mBands.size();
        float* now = &mHistory[(k % mRing) * count];
        float* levels = &mLevels[(k % mRing) * count];
        for (size_t b = 0; b < count; ++b) {
            float sum = 0.0f;
            for (int bin = mBands[b].first; bin < mBands[b].second; ++bin) sum += magnitudes[static_cast<size_t>(bin)];
            const float magnitude = sum / static_cast<float>(mBands[b].second - mBands[b].first);
            levels[b] = magnitude;
            mPeaks[b] = std::max(magnitude, mPeaks[b] * mFade);
            now[b] = magnitude > mFloor ? std::log1p(mCompression * magnitude / std::max(mPeaks[b], mWhitenFloor)) : 0.0f;
        }
        if (audible) {
            TakeReference(mLevels, k);
            float louder = 0.0f;
            for (size_t b = 0; b < count; ++b)
                louder += std::max(0.0f, levels[b] - mReference[b]) * static_cast<float>(mBands[b].second - mBands[b].first);
            *audible = louder;
        }
        TakeReference(mHistory, k);
        float rise = 0.0f;
        for (size_t b = 0; b < count; ++b) {
            bool rising = true;
            for (size_t j = 1; j <= mRising && rising; ++j) rising = now[b] >= mHistory[((k + mRing - j) % mRing) * count + b];
            if (rising) rise += std::max(0.0f, now[b] - mReference[b]);
        }
        return rise / static_cast<float>(count);
    }

private:
    // Each band's largest value in `ring` over the frames frame `k` rises from.
    void TakeReference(const std::vector<float>& ring, size_t k)
    {
        const size_t count = mBands.size();
        std::fill(mReference.begin(), mReference.end(), 0.0f);
        for (size_t j = 0; j < mSpan; ++j) {
            const float* then = &ring[((k + mRing - mLag - j) % mRing) * count];
            for (size_t b = 0; b < count; ++b) mReference[b] = std::max(mReference[b], then[b]);
        }
    }

    std::vector<std::pair<int, int>> mBands;     // [first bin, last bin)
    std::vector<float> mPeaks;
    std::vector<float> mHistory;                 // ring of the last lag + span frames' band values
    std::vector<float> mLevels;                  // ... and of their magnitudes
    std::vector<float> mReference;
    size_t mLag, mSpan, mRising, mRing;
    float mFade = 1.0f, mFloor = 0.0f, mWhitenFloor = 0.0f, mCompression = 1.0f;
};

// [SECTION] Peak picking

// The largest of `values` within `reach` frames of frame `i`.
float MaxNear(const std::vector<float>& values, int i, int reach)
{
    float largest = 0.0f;
    const int last = std::min(static_cast<int>(values.size()) - 1, i + reach);
    for (int j = std::max(0, i - reach); j <= last; ++j) largest = std::max(largest, values[static_cast<size_t>(j)]);
    return largest;
}

struct PeakRule {
    int peak, before, after, minGap, echo, audibleReach, local, hitReach;
    float meanWeight, delta, echoRatio, audibleFloor, audibleMinimum, firstRatio, localRatio;
    float strongFlux, strongFloor, hitFloorRise, hitFloor, lastingShare, lastingHit;
};

std::vector<int> PickPeaks(const std::vector<float>& flux, const std::vector<float>& audible, const std::vector<float>& lasting,
                           const std::vector<float>& hitRise, const PeakRule& rule)
{
    const int n = static_cast<int>(flux.size());
    std::vector<double> prefix(static_cast<size_t>(n) + 1, 0.0);     // running sums for the local mean
    for (int i = 0; i < n; ++i) prefix[static_cast<size_t>(i) + 1] = prefix[static_cast<size_t>(i)] + flux[static_cast<size_t>(i)];
    auto at = [&flux](int i) { return flux[static_cast<size_t>(i)]; };

    // The loudest rise in the seconds up to each frame: in a quiet passage the floor is a share of that instead
    // (a soft intro keeps its notes, also right before the loud part comes in).
    std::vector<float> around(flux.size(), std::numeric_limits<float>::max());
    if (rule.audibleFloor > 0.0f && rule.localRatio > 0.0f) {
        std::deque<int> largest;                 // frames of falling rises, the largest first
        for (int i = 0, j = 0; i < n; ++i) {
            for (; j < n && j <= i + rule.audibleReach; ++j) {
                while (!largest.empty() && audible[static_cast<size_t>(largest.back())] <= audible[static_cast<size_t>(j)]) largest.pop_back();
                largest.push_back(j);
            }
            while (largest.front() < i - rule.local) largest.pop_front();
            around[static_cast<size_t>(i)] = audible[static_cast<size_t>(largest.front())];
        }
    }
    std::vector<int> picked;
    for (int i = 0; i < n; ++i) {
        const float value = at(i);
        if (value <= 0.0f) continue;
        bool isPeak = true;
        for (int j = std::max(0, i - rule.peak); j <= std::min(n - 1, i + rule.peak) && isPeak; ++j)
            if (at(j) > value || (j < i && at(j) == value)) isPeak = false;     // a flat top counts once, at its start
        if (!isPeak) continue;
        const int lo = std::max(0, i - rule.before), hi = std::min(n, i + rule.after + 1);
        const double mean = (prefix[static_cast<size_t>(hi)] - prefix[static_cast<size_t>(lo)]) / (hi - lo);
        if (value < rule.meanWeight * mean + rule.delta) continue;
        // A rise that is only large against its band's own quiet past (a note's release changing its colour)
        // is no onset: something must get louder, by enough to hear against the clip's level.
        if (rule.audibleFloor > 0.0f) {
            const float louder = MaxNear(audible, i, rule.audibleReach);
            // Never below the least a player could hear: the first faint stir of a quiet file has nothing before it.
            float floor = rule.localRatio > 0.0f
                              ? std::max(rule.audibleMinimum, std::min(rule.audibleFloor, rule.localRatio * around[static_cast<size_t>(i)]))
                              : rule.audibleFloor;
            // A rise as sharp as a struck note's is one however soft, and so is one the hit frame sees strike, as
            // long as a player hears it.
            const float strike = MaxNear(hitRise, i, rule.hitReach);
            if (rule.strongFlux > 0.0f && value >= rule.strongFlux) floor = std::min(floor, std::max(rule.audibleMinimum, rule.strongFloor));
            if (rule.hitFloorRise > 0.0f && strike >= rule.hitFloorRise) floor = std::min(floor, std::max(rule.audibleMinimum, rule.hitFloor));
            if (louder < floor) continue;
            // A held note that trembles or beats gets louder on every crest, but only back to where it was a
            // crest before: most of a new sound is louder than all of the last fifth of a second, or it strikes.
            if (rule.lastingShare > 0.0f && MaxNear(lasting, i, rule.audibleReach) < rule.lastingShare * louder && strike < rule.lastingHit)
                continue;
        }
        if (!picked.empty() && i - picked.back() <= rule.minGap) {
            // One sound: it starts at the first of the two unless that one is small beside the second (a
            // sound that first stirs, then strikes). A sample struck twice in quick succession starts at the first.
            if (value > at(picked.back()) && at(picked.back()) < rule.firstRatio * value) picked.back() = i;
            continue;
        }
        // A decaying note swells again as its partials beat or its sample loops; that swell is far smaller
        // than the attack it follows, a new note is not.
        if (!picked.empty() && i - picked.back() <= rule.echo && value < rule.echoRatio * at(picked.back())) continue;
        picked.push_back(i);
    }
    return picked;
}

// Where the onset picked at frame `k` starts: the hit frame's sharpest rise near it when there is one (the
// note and swell frames see an attack before it happens, as they reach ahead of their centre), else the first
// frame of its rise, so a note that fades in is placed where it begins rather than where it is loudest.
struct AttackRule {
    int snapBack, snapAhead, snapFar, back;
    float snapRise, snapFarRise, fraction;
};

int AttackFrame(int k, const std::vector<float>& flux, const std::vector<float>& hitRise, const AttackRule& rule)
{
    const int n = static_cast<int>(flux.size());
    int snap = -1;
    for (int j = std::max(0, k - rule.snapBack); j <= std::min(n - 1, k + rule.snapAhead); ++j)
        if (hitRise[static_cast<size_t>(j)] >= rule.snapRise && (snap < 0 || hitRise[static_cast<size_t>(j)] > hitRise[static_cast<size_t>(snap)])) snap = j;
    if (snap >= 0) return snap;
    // A long frame can see a pluck coming by most of its half length: the first sharper rise a little further on.
    for (int j = k + rule.snapAhead + 1; j <= std::min(n - 1, k + rule.snapFar); ++j)
        if (hitRise[static_cast<size_t>(j)] >= rule.snapFarRise) return j;
    const float floor = rule.fraction * flux[static_cast<size_t>(k)];
    int start = k;
    while (start > 0 && k - start < rule.back && flux[static_cast<size_t>(start - 1)] >= floor) --start;
    return start;
}

}  // namespace

// [SECTION] Analysis

namespace {

// Hann-windowed magnitude spectra of frames centred anywhere in the clip (silence beyond its ends), scaled so
// that a sine at the clip's level has magnitude one at any window length.
class Spectrum {
public:
    Spectrum(int window, float level)
        : mWindow(window), mSize(FftSize(window)), mFft(kiss_fftr_alloc(mSize, 0, nullptr, nullptr)),
          mWeights(static_cast<size_t>(window)), mInput(static_cast<size_t>(mSize), 0.0f),
          mOutput(static_cast<size_t>(mSize / 2 + 1)), mMagnitudes(mOutput.size())
    {
        double sum = 0.0;
        for (int i = 0; i < window; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (i + 0.5) / window);
            mWeights[static_cast<size_t>(i)] = static_cast<float>(w);
            sum += w;
        }
        mScale = static_cast<float>(2.0 / sum) / level;
    }
    ~Spectrum() { kiss_fftr_free(mFft); }
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    bool IsValid() const { return mFft != nullptr; }
    int GetSize() const { return mSize; }

    // The magnitudes of the bins below `endBin` (the rest are left as they were).
    const std::vector<float>& At(const float* mono, size_t frames, long long centre, int endBin)
    {
        const long long start = centre - mWindow / 2;
        for (int i = 0; i < mWindow; ++i) {
            const long long at = start + i;
            const float sample = at >= 0 && at < static_cast<long long>(frames) ? mono[at] : 0.0f;
            mInput[static_cast<size_t>(i)] = sample * mWeights[static_cast<size_t>(i)];
        }
        kiss_fftr(mFft, mInput.data(), mOutput.data());
        for (size_t bin = 0; bin < std::min(mOutput.size(), static_cast<size_t>(endBin)); ++bin)
            mMagnitudes[bin] = std::sqrt(mOutput[bin].r * mOutput[bin].r + mOutput[bin].i * mOutput[bin].i) * mScale;
        return mMagnitudes;
    }

private:
    // The smallest even size from 2, 3 and 5 that holds the window: the FFT stays fast without padding a
    // window to twice its length.
    static int FftSize(int window)
    {
        for (int n = std::max(16, window + (window & 1));; n += 2) {
            int rest = n;
            for (int f : {2, 3, 5})
                while (rest % f == 0) rest /= f;
            if (rest == 1) return n;
        }
    }

    int mWindow, mSize;
    kiss_fftr_cfg mFft;
    std::vector<float> mWeights, mInput;
    std::vector<kiss_fft_cpx> mOutput;
    std::vector<float> mMagnitudes;
    float mScale = 1.0f;
};

}  // namespace

// Soft hits under a louder sound's decay (a hat after a snare) barely move the bands' levels, but they do move
// the clip's high-frequency content: aubio's high-frequency-content detector, on short frames, finds them. It
// also fires on the flicker of held tones and on the later parts of sounds already found, so only what the hit
// frame confirms is added: a sharp rise there, and no onset of ours near.
void BandFluxOnsetAnalysis::AddHits(std::vector<Onset>& onsets, const float* mono, size_t frames, int sampleRate,
                                    const std::vector<float>& hitRise, const std::vector<float>& flatness, double secondsPerFrame,
                                    const Progress& progress) const
{
    const Settings& s = mSettings;
    const AubioOnsetAnalysis::Settings hfc{"hfc", 512, 256, s.proposeThreshold, -90.0f, 0.012f, true};
    bool cancelled = false;
    std::vector<Onset> proposals = AubioOnsetAnalysis(hfc).Analyze(mono, frames, sampleRate, [&progress, &cancelled](float fraction) {
        cancelled = cancelled || !progress(fraction);
        return !cancelled;
    });
    if (cancelled) return;
    if (s.proposeSpecflux > 0.0f) {
        AubioOnsetAnalysis::Settings flux = AubioOnsetAnalysis::DefaultSettings();
        flux.threshold = s.proposeSpecflux;
        std::vector<Onset> more = AubioOnsetAnalysis(flux).Analyze(mono, frames, sampleRate, nullptr);
        proposals.insert(proposals.end(), more.begin(), more.end());
        std::sort(proposals.begin(), proposals.end(), [](const Onset& a, const Onset& b) { return a.time < b.time; });
    }
    const int n = static_cast<int>(hitRise.size());
    const int reach = static_cast<int>(std::lround(s.proposeReachSeconds / secondsPerFrame));
    const float near = s.proposeApartSeconds;
    const int around = std::max(1, static_cast<int>(std::lround(s.proposeFlatSeconds / secondsPerFrame)));
    std::vector<float> window;
    std::vector<Onset> added;
    size_t ours = 0;
    for (const Onset& proposal : proposals) {
        const auto verdict = [this, &proposal](int why) {
            if (mTrace) mTrace->proposals.push_back({proposal.time, static_cast<float>(why)});
        };
        while (ours < onsets.size() && onsets[ours].time < proposal.time - near) ++ours;
        if (ours < onsets.size() && onsets[ours].time <= proposal.time + near) { verdict(1); continue; }
        if (!added.empty() && proposal.time - added.back().time <= near) { verdict(2); continue; }
        const int k = static_cast<int>(std::lround(proposal.time / secondsPerFrame));
        if (k < 0 || k >= n) continue;
        const float rise = MaxNear(hitRise, k, reach);
        if (rise < s.proposeHitRise) { verdict(3); continue; }
        if (!flatness.empty()) {
            // Hits under a decay are the drums' (hats, cymbals, snares: noise); where nothing around is noise-like,
            // a proposal is a struck bar or block ringing on.
            const int lo = std::max(0, k - around), hi = std::min(n, k + around + 1);
            window.assign(flatness.begin() + lo, flatness.begin() + hi);
            std::nth_element(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(window.size() / 2), window.end());
            if (window[window.size() / 2] < s.proposeFlatness) { verdict(4); continue; }
        }
        verdict(0);
        added.push_back({proposal.time, rise});
    }
    if (added.empty()) return;
    onsets.insert(onsets.end(), added.begin(), added.end());
    std::sort(onsets.begin(), onsets.end(), [](const Onset& a, const Onset& b) { return a.time < b.time; });
}

std::vector<Onset> BandFluxOnsetAnalysis::Analyze(const float* mono, size_t frames, int sampleRate, const Progress& progress) const
{
    std::vector<Onset> onsets;
    const Settings& s = mSettings;
    const auto finish = [&progress, &onsets]() {
        if (progress) progress(1.0f);
        return onsets;
    };
    const auto samples_of = [sampleRate](float seconds) { return static_cast<int>(std::lround(seconds * static_cast<float>(sampleRate))); };
    const auto frames_of = [&s](float seconds) { return std::max(1, static_cast<int>(std::lround(seconds / s.hopSeconds))); };
    const int hop = samples_of(s.hopSeconds);
    if (!mono || frames == 0 || sampleRate <= 0 || samples_of(s.windowSeconds) < 16 || hop < 1) return finish();
    const float level = ClipLevel(mono, frames, static_cast<size_t>(hop));
    if (level <= 0.0f) return finish();

    Spectrum notes(samples_of(s.windowSeconds), level);
    Spectrum hits(std::max(16, samples_of(s.hitWindowSeconds)), level);
    Spectrum swells(samples_of(s.swellWindowSeconds), level);
    if (!notes.IsValid() || !hits.IsValid() || !swells.IsValid()) return finish();
    BandSet noteBands(s.bandsPerOctave, s.lowHz, notes.GetSize(), sampleRate, frames_of(s.lagSeconds), frames_of(s.spanSeconds), 0, s);
    BandSet hitBands(s.hitBandsPerOctave, s.hitLowHz, hits.GetSize(), sampleRate, 1, frames_of(s.hitSpanSeconds), 0, s);
    BandSet swellBands(s.bandsPerOctave, s.lowHz, swells.GetSize(), sampleRate, frames_of(s.swellLagSeconds),
                       frames_of(s.swellSpanSeconds), frames_of(s.swellRisingSeconds), s);
    // The note frame's bands again, against a longer past.
    BandSet lastingBands(s.bandsPerOctave, s.lowHz, notes.GetSize(), sampleRate, frames_of(s.lagSeconds),
                         frames_of(s.lastingSeconds), 0, s);
    const bool useLasting = s.lastingShare > 0.0f;
    const bool useHits = !hitBands.IsEmpty();        // its rise also places the onsets, whatever its weight
    const double hitBinHz = static_cast<double>(sampleRate) / hits.GetSize();
    const int flatEnd = std::min({hitBands.GetEndBin(), static_cast<int>(0.475 * sampleRate / hitBinHz), static_cast<int>(std::lround(s.proposeFlatTopHz / hitBinHz))});
    const int flatFirst = std::min(flatEnd, static_cast<int>(std::lround(s.proposeFlatHz / hitBinHz)));
    const bool useFlatness = useHits && s.proposeHitRise > 0.0f && s.proposeFlatness > 0.0f && flatEnd - flatFirst >= 4;
    const bool useSwells = s.swellWeight > 0.0f && !swellBands.IsEmpty();
    if (noteBands.IsEmpty()) return finish();

    // Frame k is centred on sample k * hop; sound from the very start rises from the silence before it like
    // any other onset. The frames stop where the longest frame would reach past the last sample: a file cut off
    // while it sounds would splash every band there, and that is no onset.
    const size_t half = static_cast<size_t>(std::max(samples_of(s.windowSeconds), useSwells ? samples_of(s.swellWindowSeconds) : 0) / 2);
    if (frames <= half) return finish();
    const size_t frameCount = (frames - half) / static_cast<size_t>(hop) + 1;
    std::vector<float> flux, hitRise, audible, lasting, flatness;
    flux.reserve(frameCount);
    audible.reserve(frameCount);
    lasting.reserve(frameCount);
    if (useFlatness) flatness.reserve(frameCount);
    hitRise.reserve(frameCount);
    const size_t reportEvery = std::max<size_t>(1, frameCount / 200);
    const bool addHits = s.proposeHitRise > 0.0f;
    const float bandShare = addHits ? 0.85f : 1.0f;      // of the progress: the rest is the hits' pass
    for (size_t k = 0; k < frameCount; ++k) {
        const long long centre = static_cast<long long>(k) * hop;
        float louder = 0.0f, longer = 0.0f;
        const std::vector<float>& noteMagnitudes = notes.At(mono, frames, centre, noteBands.GetEndBin());
        float value = noteBands.Rise(k, noteMagnitudes, &louder);
        if (useLasting) lastingBands.Rise(k, noteMagnitudes, &longer);
        float hit = 0.0f;
        if (useHits) {
            const std::vector<float>& magnitudes = hits.At(mono, frames, centre, hitBands.GetEndBin());
            hit = hitBands.Rise(k, magnitudes);
            if (useFlatness) {
                // How noise-like the top of the spectrum is: the geometric over the arithmetic mean of its power.
                double logSum = 0.0, sum = 0.0;
                for (int bin = flatFirst; bin < flatEnd; ++bin) {
                    const double power = static_cast<double>(magnitudes[static_cast<size_t>(bin)]) * magnitudes[static_cast<size_t>(bin)] + 1e-12;
                    logSum += std::log(power);
                    sum += power;
                }
                const double count = flatEnd - flatFirst;
                flatness.push_back(sum / count > 1e-8 ? static_cast<float>(std::exp(logSum / count) / (sum / count)) : 0.0f);
            }
        }
        value += s.hitWeight * hit;
        if (useSwells) value += s.swellWeight * swellBands.Rise(k, swells.At(mono, frames, centre, swellBands.GetEndBin()));
        flux.push_back(value);
        hitRise.push_back(hit);
        audible.push_back(louder);
        lasting.push_back(longer);
        if (progress && k % reportEvery == 0 && !progress(bandShare * static_cast<float>(k) / static_cast<float>(frameCount))) return finish();
    }

    PeakRule rule;
    rule.peak = frames_of(s.peakSeconds);
    rule.before = frames_of(s.meanBefore);
    rule.after = frames_of(s.meanAfter);
    rule.minGap = frames_of(s.minGapSeconds);
    rule.firstRatio = s.firstRatio;
    rule.meanWeight = s.meanWeight;
    rule.delta = s.delta;
    rule.echo = frames_of(s.echoSeconds);
    rule.echoRatio = s.echoRatio;
    rule.audibleReach = frames_of(s.audibleSeconds);
    rule.audibleFloor = s.audibleFloor;
    rule.audibleMinimum = s.audibleMinimum;
    rule.local = frames_of(s.audibleLocalSeconds);
    rule.localRatio = s.audibleLocalRatio;
    rule.strongFlux = s.audibleStrongFlux;
    rule.strongFloor = s.audibleStrongFloor;
    rule.hitFloorRise = s.audibleHitRise;
    rule.hitFloor = s.audibleHitFloor;
    rule.lastingShare = s.lastingShare;
    rule.lastingHit = s.lastingHit;
    rule.hitReach = frames_of(s.hitReachSeconds);
    AttackRule attack;
    attack.snapBack = frames_of(s.snapBackSeconds);
    attack.snapAhead = frames_of(s.snapAheadSeconds);
    attack.snapFar = s.snapFarSeconds > 0.0f ? frames_of(s.snapFarSeconds) : 0;
    attack.back = frames_of(s.attackSeconds);
    attack.snapRise = s.snapRise;
    attack.snapFarRise = s.snapFarRise;
    attack.fraction = s.attackFraction;
    const double secondsPerFrame = static_cast<double>(hop) / sampleRate;
    const std::vector<int> peaks = PickPeaks(flux, audible, lasting, hitRise, rule);
    if (mTrace) *mTrace = {secondsPerFrame, flux, hitRise, audible, lasting, peaks, {}};
    int last = -1;
    for (int k : peaks) {
        // Two peaks whose attacks fall on one frame (or cross) are one sound: the first stands.
        const int start = AttackFrame(k, flux, hitRise, attack);
        if (start <= last) continue;
        onsets.push_back({static_cast<float>(start * secondsPerFrame), flux[static_cast<size_t>(k)]});
        last = start;
    }
    if (addHits) {
        const Progress hitsProgress = [&progress, bandShare](float fraction) { return !progress || progress(bandShare + (1.0f - bandShare) * fraction); };
        AddHits(onsets, mono, frames, sampleRate, hitRise, flatness, secondsPerFrame, hitsProgress);
    }
    return finish();
}
