#include "game/content/onset/AubioOnsetAnalysis.h"
#include <aubio/aubio.h>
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

std::unique_ptr<OnsetAnalysis> OnsetAnalysis::CreateDefault() { return std::make_unique<AubioOnsetAnalysis>(); }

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
    return s;
}

std::vector<Onset> AubioOnsetAnalysis::Analyze(const float* mono, size_t frames, int sampleRate, const Progress& progress) const
{
    std::vector<Onset> onsets;
    if (!mono || frames == 0 || sampleRate <= 0) {
        if (progress) progress(1.0f);
        return onsets;
    }
    const uint_t window = ScaledPowerOfTwo(mSettings.window, sampleRate);
    const uint_t hop = std::min(window, ScaledPowerOfTwo(mSettings.hop, sampleRate));

    aubio_onset_t* detector = nullptr;
    {
        std::lock_guard<std::mutex> lock(PlannerMutex());
        detector = new_aubio_onset(mSettings.method.c_str(), window, hop, static_cast<uint_t>(sampleRate));
    }
    if (!detector) {
        if (progress) progress(1.0f);
        return onsets;
    }
    aubio_onset_set_threshold(detector, mSettings.threshold);
    aubio_onset_set_silence(detector, mSettings.silenceDb);
    aubio_onset_set_minioi_s(detector, mSettings.minInterOnset);
    fvec_t* input = new_fvec(hop);
    fvec_t* found = new_fvec(1);

    onsets.reserve(frames / static_cast<size_t>(sampleRate) * 4 + 16);
    const size_t hops = (frames + hop - 1) / hop;
    const size_t reportEvery = std::max<size_t>(1, hops / 200);
    for (size_t i = 0; i < hops; ++i) {
        const size_t first = i * hop;
        const size_t count = std::min<size_t>(hop, frames - first);
        std::memcpy(input->data, mono + first, count * sizeof(float));
        if (count < hop) std::memset(input->data + count, 0, (hop - count) * sizeof(float));
        aubio_onset_do(detector, input, found);
        if (found->data[0] != 0.0f)
            onsets.push_back({static_cast<float>(aubio_onset_get_last_s(detector)), aubio_onset_get_descriptor(detector)});
        if (progress && i % reportEvery == 0 && !progress(static_cast<float>(i) / static_cast<float>(hops))) break;
    }
    if (progress) progress(1.0f);

    del_fvec(found);
    del_fvec(input);
    {
        std::lock_guard<std::mutex> lock(PlannerMutex());
        del_aubio_onset(detector);
    }
    return onsets;
}
