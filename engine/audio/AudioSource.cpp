/*
 * Turns play, pause and seek calls into edits of one voice shared with the mixer, and reads that
 * voice back for the play position, the heard time and the spectrum. The edits take the mixer's
 * lock, since the device thread advances the same fields in Mix. Those that change the state or
 * the position also drop `anchored`; the next mix that plays the voice sets it again, and until
 * then GetTimeAtFrame has no answer. The spectrum copies its samples under the lock and transforms
 * them after it.
 */
#include "engine/audio/AudioSource.h"
#include <kiss_fftr.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include "engine/audio/AudioDevice.h"

// Working state of GetSpectrumData, kept between calls so that the FFT plan, the window weights
// and the reader's decoded frames are reused.
struct AudioSource::Spectrum {
    int size = 0;                            // FFT length: twice the bin count
    FFTWindow window = FFTWindow::RECTANGULAR;
    kiss_fftr_cfg cfg = nullptr;
    std::vector<float> weights;
    float weightSum = 1.0f;
    std::vector<float> input;
    std::vector<kiss_fft_cpx> output;
    std::unique_ptr<AudioClip::Reader> reader;    // the spectrum's own, apart from the mixer's

    ~Spectrum() { kiss_fftr_free(cfg); }

    void Prepare(int fftSize, FFTWindow w)
    {
        // Plan, buffers and weights depend only on these two values, so repeated calls with the
        // same ones skip the cosines and the allocation.
        if (fftSize == size && w == window && cfg) return;
        kiss_fftr_free(cfg);
        size = fftSize;
        window = w;
        cfg = kiss_fftr_alloc(size, 0, nullptr, nullptr);
        weights.resize(static_cast<size_t>(size));
        input.resize(static_cast<size_t>(size));
        // A real FFT of `size` samples writes size / 2 + 1 bins, from zero up to and including
        // half the sample rate.
        output.resize(static_cast<size_t>(size / 2 + 1));
        const double pi = std::numbers::pi;
        weightSum = 0.0f;
        for (int n = 0; n < size; ++n) {
            const double x = static_cast<double>(n) / (size - 1);
            double v = 1.0;
            if (w == FFTWindow::HANNING) v = 0.5 - 0.5 * std::cos(2.0 * pi * x);
            if (w == FFTWindow::BLACKMAN) v = 0.42 - 0.5 * std::cos(2.0 * pi * x) + 0.08 * std::cos(4.0 * pi * x);
            weights[static_cast<size_t>(n)] = static_cast<float>(v);
            weightSum += static_cast<float>(v);
        }
    }
};

AudioSource::AudioSource() : mVoice(AudioMixer::Main().AddVoice()) {}

// Waits for a mix in progress, then takes the voice off the list. It has to be defined here, where
// Spectrum is complete, for the unique_ptr to delete it.
AudioSource::~AudioSource() { AudioMixer::Main().RemoveVoice(mVoice); }

void AudioSource::SetClip(AudioClipPtr clip)
{
    // The reader opens a streamed clip's decoder, a few milliseconds: before the lock, not under it.
    std::unique_ptr<AudioClip::Reader> reader = clip ? std::make_unique<AudioClip::Reader>(clip) : nullptr;
    // Must stay declared after `reader`: locals are destroyed in reverse order, so the lock is
    // released before the old reader is freed.
    auto lock = AudioMixer::Main().Lock();
    std::swap(mVoice->reader, reader);           // the old reader goes after the lock, with `reader`
    // The old reader, now in `reader`, still holds the old clip, so this assignment does not free
    // its samples under the lock.
    mVoice->clip = std::move(clip);
    mVoice->state = AudioMixer::Voice::STATE::STOPPED;
    mVoice->position = 0.0;
    mVoice->delayFrames = 0;
    mVoice->anchored = false;
}

AudioClipPtr AudioSource::GetClip() const
{
    auto lock = AudioMixer::Main().Lock();
    return mVoice->clip;
}

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float seconds)
{
    AudioMixer& mixer = AudioMixer::Main();
    auto lock = mixer.Lock();
    if (!mVoice->clip) return;
    // Counted in device frames, not clip frames: 0.5 s at 48000 Hz is 24000, whatever the clip's
    // rate. Zero or a negative delay starts with the next mix.
    mVoice->delayFrames = seconds > 0.0f ? static_cast<int64_t>(std::llround(static_cast<double>(seconds) * mixer.GetSampleRate())) : 0;
    mVoice->state = AudioMixer::Voice::STATE::PLAYING;
    mVoice->anchored = false;
    mixer.RecordStarted(*mVoice);
}

void AudioSource::SetGroup(AudioMixer::GROUP group)
{
    auto lock = AudioMixer::Main().Lock();
    mVoice->group = group;
}

AudioMixer::GROUP AudioSource::GetGroup() const
{
    auto lock = AudioMixer::Main().Lock();
    return mVoice->group;
}

void AudioSource::Pause()
{
    auto lock = AudioMixer::Main().Lock();
    // Position and remaining delay are kept, so UnPause goes on with the rest of both.
    if (mVoice->state == AudioMixer::Voice::STATE::PLAYING) mVoice->state = AudioMixer::Voice::STATE::PAUSED;
    mVoice->anchored = false;
}

void AudioSource::UnPause()
{
    auto lock = AudioMixer::Main().Lock();
    // Only a paused voice resumes; a stopped one needs Play, which also logs the start.
    if (mVoice->state == AudioMixer::Voice::STATE::PAUSED) mVoice->state = AudioMixer::Voice::STATE::PLAYING;
    mVoice->anchored = false;
}

void AudioSource::Stop()
{
    auto lock = AudioMixer::Main().Lock();
    mVoice->state = AudioMixer::Voice::STATE::STOPPED;
    mVoice->position = 0.0;
    mVoice->delayFrames = 0;
    mVoice->anchored = false;
}

bool AudioSource::IsPlaying() const
{
    auto lock = AudioMixer::Main().Lock();
    return mVoice->state == AudioMixer::Voice::STATE::PLAYING;
}

float AudioSource::GetTime() const
{
    auto lock = AudioMixer::Main().Lock();
    if (!mVoice->clip || mVoice->clip->GetFrequency() <= 0) return 0.0f;
    return static_cast<float>(mVoice->position / mVoice->clip->GetFrequency());
}

void AudioSource::SetTime(float seconds)
{
    auto lock = AudioMixer::Main().Lock();
    if (!mVoice->clip) return;
    const double frames = static_cast<double>(std::max(seconds, 0.0f)) * mVoice->clip->GetFrequency();
    // MixVoice reads the frame at the position before it checks for the end, so the position must
    // stay below the length: 5 s into a clip of 44100 frames becomes frame 44099.
    mVoice->position = std::min(frames, static_cast<double>(std::max<int64_t>(mVoice->clip->GetSamples() - 1, 0)));
    mVoice->anchored = false;
}

int64_t AudioSource::GetTimeSamples() const
{
    auto lock = AudioMixer::Main().Lock();
    return static_cast<int64_t>(mVoice->position);
}

void AudioSource::SetTimeSamples(int64_t frames)
{
    auto lock = AudioMixer::Main().Lock();
    if (!mVoice->clip) return;
    mVoice->position = static_cast<double>(std::clamp<int64_t>(frames, 0, std::max<int64_t>(mVoice->clip->GetSamples() - 1, 0)));
    mVoice->anchored = false;
}

std::optional<double> AudioSource::GetHeardTime() const
{
    const AudioDevice* device = AudioMixer::Main().GetDevice();
    const std::optional<double> heard = device ? device->GetHeardFrame() : std::nullopt;   // before the mixer's lock
    // A mix may run between the two calls without harm: the heard frame is an absolute count, and
    // GetTimeAtFrame measures it from whichever anchor is then current.
    return heard ? GetTimeAtFrame(*heard) : std::nullopt;
}

std::optional<double> AudioSource::GetTimeAtFrame(double mixedFrame) const
{
    AudioMixer& mixer = AudioMixer::Main();
    const std::optional<double> heard = mixedFrame;
    auto lock = mixer.Lock();
    const AudioMixer::Voice& v = *mVoice;
    // Until the device is heard past the frame the voice started on, what is heard is from before it.
    if (v.state != AudioMixer::Voice::STATE::PLAYING || !v.anchored || !v.clip || v.clip->GetFrequency() <= 0 ||
        *heard < static_cast<double>(v.playingSince))
        return std::nullopt;
    const double step = static_cast<double>(v.clip->GetFrequency()) / mixer.GetSampleRate();
    // Steps back from the anchor to the heard frame. A 44100 Hz clip on a 48000 Hz mix, anchored
    // at position 88200 on frame 96000 and heard at frame 91200, is 4800 * 0.91875 = 4410 clip
    // frames behind: 83790 / 44100 = 1.9 s.
    return (v.anchorPosition - (static_cast<double>(v.anchorFrame) - *heard) * step) / v.clip->GetFrequency();
}

float AudioSource::GetVolume() const
{
    auto lock = AudioMixer::Main().Lock();
    return mVoice->volume;
}

void AudioSource::SetVolume(float volume)
{
    auto lock = AudioMixer::Main().Lock();
    mVoice->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioSource::GetLoop() const
{
    auto lock = AudioMixer::Main().Lock();
    return mVoice->loop;
}

void AudioSource::SetLoop(bool loop)
{
    auto lock = AudioMixer::Main().Lock();
    // The position does not jump here, so the anchor stays good.
    mVoice->loop = loop;
}

void AudioSource::GetSpectrumData(std::vector<float>& out, int channel, FFTWindow window) const
{
    // Cleared first, so that each early return below leaves silence rather than the last spectrum.
    std::fill(out.begin(), out.end(), 0.0f);
    const int bins = static_cast<int>(out.size());
    // A power of two shares no bit with the number below it: 128 & 127 is 0, while 96 & 95 is 64
    // and is refused.
    if (bins < 64 || bins > 8192 || (bins & (bins - 1)) != 0) return;
    if (!mSpectrum) mSpectrum = std::make_unique<Spectrum>();
    Spectrum& s = *mSpectrum;
    s.Prepare(bins * 2, window);

    float volume = 0.0f;
    {
        auto lock = AudioMixer::Main().Lock();
        if (mVoice->state != AudioMixer::Voice::STATE::PLAYING || mVoice->delayFrames > 0 || !mVoice->clip) return;
        // The frames the device consumed last: the window ends at the play position.
        const int64_t end = static_cast<int64_t>(mVoice->position);
        const AudioClip& clip = *mVoice->clip;
        if (!s.reader || &s.reader->GetClip() != &clip) s.reader = std::make_unique<AudioClip::Reader>(mVoice->clip);
        const int c = channel >= 0 && channel < clip.GetChannels() ? channel : 0;
        for (int n = 0; n < s.size; ++n) {
            // Frame `end` itself is not included. With 64 bins the block is 128 samples, so at
            // position 100 it covers frames -28 to 99, and the 28 before the clip are zero.
            const int64_t frame = end - s.size + n;
            s.input[static_cast<size_t>(n)] =
                frame >= 0 && frame < clip.GetSamples() ? static_cast<float>(s.reader->Frame(frame)[c]) * AudioClip::SAMPLE_SCALE : 0.0f;
        }
        volume = mVoice->volume;
    }
    // Applies the source's own volume but not its group's, so turning the group down leaves the
    // spectrum as it was.
    for (int n = 0; n < s.size; ++n) s.input[static_cast<size_t>(n)] *= s.weights[static_cast<size_t>(n)] * volume;
    kiss_fftr(s.cfg, s.input.data(), s.output.data());
    // Makes the reading independent of size and window: a full-scale sine centred on a bin of a
    // 128-point rectangular block sums to 64, and 64 / 128 is 0.5.
    const float scale = 1.0f / s.weightSum;
    // Stops one short of the FFT's output: the bin at half the sample rate is left out.
    for (int k = 0; k < bins; ++k) {
        const kiss_fft_cpx& c = s.output[static_cast<size_t>(k)];
        out[static_cast<size_t>(k)] = std::sqrt(c.r * c.r + c.i * c.i) * scale;
    }
}
