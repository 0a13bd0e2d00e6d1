#include "game/content/onset/AubioOnsetAnalysis.h"
#include <aubio/aubio.h>
#include <aubio/onset/peakpicker.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

static_assert(sizeof(smpl_t) == sizeof(float), "aubio must be built with single-precision samples");

namespace {

// aubio makes FFTW plans when a detector is created, and FFTW's planner is not thread-safe.
std::mutex& PlannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Frame counts are tuned at 44.1 kHz; another rate keeps the same span in time, as a power of two.
uint_t ScaledPowerOfTwo(int frames, int sampleRate)
{
    const double scaled = static_cast<double>(frames) * sampleRate / 44100.0;
    const double exponent = std::round(std::log2(std::max(scaled, 16.0)));
    return static_cast<uint_t>(1u << static_cast<unsigned>(exponent));
}

}  // namespace

// Tuned on the evaluation clips (and checked on a second set made with other seeds): a 2048 window with a
// 512 hop beat smaller windows and hops on every style but the densest drums, a threshold of 0.15 keeps soft
// piano and legato notes without doubling drum hits, and -70 dB gates reverb tails but not quiet hats
// (-50 dB lost a tenth of them).
AubioOnsetAnalysis::Settings AubioOnsetAnalysis::DefaultSettings()
{
    Settings s;
    s.method = "specflux";
    s.window = 2048;
    s.hop = 512;
    s.threshold = 0.15f;
    s.silenceDb = -70.0f;
    s.minInterOnset = 0.05f;
    s.useOnsetObject = false;
    return s;
}

// [SECTION] Spectral flux without phases
//
// aubio's onset object runs a phase vocoder that also computes every bin's phase (an atan2 per bin, a third of
// the time), which spectral flux never reads. This is the same chain, step for step, without the phases:
// Hann-windowed frames, adaptive whitening (relax time 100 s, floor 1), log compression (lambda 10), the
// descriptor, aubio's peak picker, the silence gate, the minimum gap and the start-of-file rule. Its onsets are
// the onset object's onsets (a test holds them side by side).

namespace {

constexpr smpl_t SPECFLUX_WHITENING_RELAX = 100.0f;
constexpr smpl_t SPECFLUX_WHITENING_FLOOR = 1.0f;
constexpr smpl_t SPECFLUX_COMPRESSION = 10.0f;
constexpr double ONSET_DELAY_HOPS = 4.3;      // how far the peak picker looks back, in hops

class SpecfluxDetector {
public:
    SpecfluxDetector(uint_t window, uint_t hop, uint_t rate, const AubioOnsetAnalysis::Settings& s)
        : mWindow(window), mHop(hop), mRate(rate)
    {
        std::lock_guard<std::mutex> lock(PlannerMutex());
        mFft = new_aubio_fft(window);
        mWeights = new_aubio_window(const_cast<char_t*>("hanningz"), window);
        mFrame = new_fvec(window);
        mHistory = new_fvec(window > hop ? window - hop : 1);
        mComplex = new_fvec(window);
        mGrain = new_cvec(window);
        mWhitening = new_aubio_spectral_whitening(window, hop, rate);
        mDescriptor = new_aubio_specdesc("specflux", window);
        mPicker = new_aubio_peakpicker();
        mValue = new_fvec(1);
        mPicked = new_fvec(1);
        if (mWhitening) {
            aubio_spectral_whitening_set_relax_time(mWhitening, SPECFLUX_WHITENING_RELAX);
            aubio_spectral_whitening_set_floor(mWhitening, SPECFLUX_WHITENING_FLOOR);
        }
        if (mPicker) aubio_peakpicker_set_threshold(mPicker, s.threshold);
        mSilence = s.silenceDb;
        mMinGap = static_cast<uint_t>(std::lround(s.minInterOnset * static_cast<double>(rate)));
        mDelay = static_cast<uint_t>(ONSET_DELAY_HOPS * hop);
    }
    ~SpecfluxDetector()
    {
        std::lock_guard<std::mutex> lock(PlannerMutex());
        if (mPicked) del_fvec(mPicked);
        if (mValue) del_fvec(mValue);
        if (mPicker) del_aubio_peakpicker(mPicker);
        if (mDescriptor) del_aubio_specdesc(mDescriptor);
        if (mWhitening) del_aubio_spectral_whitening(mWhitening);
        if (mGrain) del_cvec(mGrain);
        if (mComplex) del_fvec(mComplex);
        if (mHistory) del_fvec(mHistory);
        if (mFrame) del_fvec(mFrame);
        if (mWeights) del_fvec(mWeights);
        if (mFft) del_aubio_fft(mFft);
    }
    SpecfluxDetector(const SpecfluxDetector&) = delete;
    SpecfluxDetector& operator=(const SpecfluxDetector&) = delete;

    bool IsValid() const { return mFft && mWeights && mWhitening && mDescriptor && mPicker && mWindow > mHop; }

    // One hop of new samples; true when it ends an onset, whose time is then GetLastSeconds().
    bool Do(fvec_t* input)
    {
        // Slide: the frame is the kept history followed by the new hop; the history moves on by a hop.
        const uint_t keep = mWindow - mHop;
        std::memcpy(mFrame->data, mHistory->data, keep * sizeof(smpl_t));
        std::memcpy(mFrame->data + keep, input->data, mHop * sizeof(smpl_t));
        std::memmove(mHistory->data, mFrame->data + mHop, keep * sizeof(smpl_t));
        fvec_weight(mFrame, mWeights);
        std::swap_ranges(mFrame->data, mFrame->data + mWindow / 2, mFrame->data + mWindow / 2);   // zero phase
        aubio_fft_do_complex(mFft, mFrame, mComplex);
        aubio_fft_get_norm(mComplex, mGrain);
        aubio_spectral_whitening_do(mWhitening, mGrain);
        cvec_logmag(mGrain, SPECFLUX_COMPRESSION);
        aubio_specdesc_do(mDescriptor, mGrain, mValue);
        aubio_peakpicker_do(mPicker, mValue, mPicked);

        bool onset = false;
        const smpl_t position = mPicked->data[0];
        if (position > 0.0f) {
            if (aubio_silence_detection(input, mSilence) != 1) {
                const uint_t at = mTotal + static_cast<uint_t>(std::lround(position * static_cast<smpl_t>(mHop)));
                if (mLast + mMinGap < at) {
                    mLast = at;
                    onset = true;
                }
            }
        } else if (mTotal <= mDelay && aubio_silence_detection(input, mSilence) == 0) {
            // Sound from the very start is an onset at the start.
            if (mTotal == 0 || mLast + mMinGap < mTotal) {
                mLast = mTotal + mDelay;
                onset = true;
            }
        }
        mTotal += mHop;
        return onset;
    }
    double GetLastSeconds() const { return static_cast<double>(static_cast<smpl_t>(mLast - mDelay) / static_cast<smpl_t>(mRate)); }
    smpl_t GetDescriptor() const { return mValue ? mValue->data[0] : 0.0f; }

private:
    uint_t mWindow, mHop, mRate;
    aubio_fft_t* mFft = nullptr;
    fvec_t* mWeights = nullptr;
    fvec_t* mFrame = nullptr;
    fvec_t* mHistory = nullptr;
    fvec_t* mComplex = nullptr;
    cvec_t* mGrain = nullptr;
    aubio_spectral_whitening_t* mWhitening = nullptr;
    aubio_specdesc_t* mDescriptor = nullptr;
    aubio_peakpicker_t* mPicker = nullptr;
    fvec_t* mValue = nullptr;
    fvec_t* mPicked = nullptr;
    smpl_t mSilence = -70.0f;
    uint_t mMinGap = 0;
    uint_t mDelay = 0;
    uint_t mTotal = 0;
    uint_t mLast = 0;
};

}  // namespace

// [SECTION] Analysis

std::vector<Onset> AubioOnsetAnalysis::Analyze(const float* mono, size_t frames, int sampleRate, const Progress& progress) const
{
    std::vector<Onset> onsets;
    if (!mono || frames == 0 || sampleRate <= 0) {
        if (progress) progress(1.0f);
        return onsets;
    }
    const uint_t window = ScaledPowerOfTwo(mSettings.window, sampleRate);
    const uint_t hop = std::min(window / 2, ScaledPowerOfTwo(mSettings.hop, sampleRate));
    const uint_t rate = static_cast<uint_t>(sampleRate);

    std::unique_ptr<SpecfluxDetector> fast;
    aubio_onset_t* general = nullptr;
    if (mSettings.method == "specflux" && !mSettings.useOnsetObject) {
        fast = std::make_unique<SpecfluxDetector>(window, hop, rate, mSettings);
        if (!fast->IsValid()) fast.reset();
    }
    if (!fast) {
        std::lock_guard<std::mutex> lock(PlannerMutex());
        general = new_aubio_onset(mSettings.method.c_str(), window, hop, rate);
        if (general) {
            aubio_onset_set_threshold(general, mSettings.threshold);
            aubio_onset_set_silence(general, mSettings.silenceDb);
            aubio_onset_set_minioi_s(general, mSettings.minInterOnset);
        }
    }
    if (!fast && !general) {
        if (progress) progress(1.0f);
        return onsets;
    }
    fvec_t* input = new_fvec(hop);
    fvec_t* found = new_fvec(1);

    onsets.reserve(frames / rate * 4 + 16);
    const size_t hops = (frames + hop - 1) / hop;
    const size_t reportEvery = std::max<size_t>(1, hops / 200);
    for (size_t i = 0; i < hops; ++i) {
        const size_t first = i * hop;
        const size_t count = std::min<size_t>(hop, frames - first);
        std::memcpy(input->data, mono + first, count * sizeof(float));
        if (count < hop) std::memset(input->data + count, 0, (hop - count) * sizeof(float));
        if (fast) {
            if (fast->Do(input)) onsets.push_back({static_cast<float>(fast->GetLastSeconds()), fast->GetDescriptor()});
        } else {
            aubio_onset_do(general, input, found);
            if (found->data[0] != 0.0f)
                onsets.push_back({static_cast<float>(aubio_onset_get_last_s(general)), aubio_onset_get_descriptor(general)});
        }
        if (progress && i % reportEvery == 0 && !progress(static_cast<float>(i) / static_cast<float>(hops))) break;
    }
    if (progress) progress(1.0f);

    del_fvec(found);
    del_fvec(input);
    if (general) {
        std::lock_guard<std::mutex> lock(PlannerMutex());
        del_aubio_onset(general);
    }
    return onsets;
}
