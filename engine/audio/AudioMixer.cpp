/*
 * Adds up the playing voices in the device's buffer and keeps the frame count and anchors that tie
 * mixed frames to clip positions. Mix holds the lock for a whole buffer while MixVoice adds one
 * voice at a time, so a change made under that lock lands between two mixes, not inside one.
 * mMixedFrames moves on after the last voice, giving the voices of one mix the same starting
 * frame. The mutex is not recursive: code holding Lock() may call RecordStarted or GetSampleRate,
 * but not the methods that lock for themselves.
 */
#include "engine/audio/AudioMixer.h"
#include <algorithm>
#include <cmath>
#include <cstring>

AudioMixer& AudioMixer::Main()
{
    static AudioMixer mixer;
    return mixer;
}

void AudioMixer::SetOutputFormat(int sampleRate, int channels)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSampleRate = sampleRate > 0 ? sampleRate : 48000;
    mChannels = std::clamp(channels, 1, 8);
}

void AudioMixer::SetDevice(const AudioDevice* device)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDevice = device;
}

void AudioMixer::ClearDevice(const AudioDevice* device)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // When a second device has registered before the first one closes, the late close leaves the
    // second in place.
    if (mDevice == device) mDevice = nullptr;
}

const AudioDevice* AudioMixer::GetDevice() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDevice;
}

int64_t AudioMixer::GetMixedFrames() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mMixedFrames;
}

std::shared_ptr<AudioMixer::Voice> AudioMixer::AddVoice()
{
    auto voice = std::make_shared<Voice>();
    std::lock_guard<std::mutex> lock(mMutex);
    mVoices.push_back(voice);
    return voice;
}

void AudioMixer::RemoveVoice(const std::shared_ptr<Voice>& voice)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Mix holds this lock throughout, so once the voice is erased the device thread no longer
    // touches it.
    std::erase(mVoices, voice);
}

void AudioMixer::StopAll()
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto& voice : mVoices) {
        // `anchored` may stay set here: GetTimeAtFrame refuses a voice that is not playing, and
        // the next mix clears it.
        voice->state = Voice::STATE::STOPPED;
        voice->position = 0.0;
        voice->delayFrames = 0;
    }
}

void AudioMixer::SetGroupVolume(GROUP group, float volume)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mGroupVolume[static_cast<int>(group)] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::GetGroupVolume(GROUP group) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mGroupVolume[static_cast<int>(group)];
}

std::vector<AudioMixer::Started> AudioMixer::GetStarted() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mStarted;
}

void AudioMixer::ClearStarted()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mStarted.clear();
}

void AudioMixer::RecordStarted(const Voice& voice)
{
    // The caller holds the lock, so this must not take it. At STARTED_KEPT entries the front one,
    // the oldest, makes room.
    if (mStarted.size() >= STARTED_KEPT) mStarted.erase(mStarted.begin());
    mStarted.push_back({voice.clip ? voice.clip->GetName() : std::string(), voice.group,
                        voice.volume * mGroupVolume[static_cast<int>(voice.group)]});
}

void AudioMixer::Mix(float* out, int frames)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * static_cast<size_t>(mChannels));
    for (auto& voice : mVoices) {
        if (voice->state != Voice::STATE::PLAYING || !voice->clip || voice->clip->GetSamples() <= 0) {
            voice->anchored = false;
            continue;
        }
        if (!voice->anchored) voice->playingSince = mMixedFrames;
        const double before = voice->position;
        MixVoice(*voice, out, frames);
        // A loop's wrap or the clip's end is a jump: the anchor starts again with the next mix.
        voice->anchored = voice->state == Voice::STATE::PLAYING && voice->position >= before;
        if (!voice->anchored) continue;
        const double step = static_cast<double>(voice->clip->GetFrequency()) / mSampleRate;
        voice->anchorFrame = mMixedFrames + frames;
        // With equal rates, a start at 0, a delay of 700 frames and a mix of 512, 188 frames are
        // left to wait: the anchor position is -188, so the heard time counts up to zero through
        // the silence.
        voice->anchorPosition = voice->position - static_cast<double>(voice->delayFrames) * step;
    }
    const size_t n = static_cast<size_t>(frames) * static_cast<size_t>(mChannels);
    // Clamped only after the sum: voices at 0.8 and 0.5 make 1.3, which goes out as 1.0.
    for (size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    mMixedFrames += frames;
}

void AudioMixer::MixVoice(Voice& voice, float* out, int frames)
{
    // The reader shares ownership of its clip, so an equal address means the same clip, not a new
    // one where a freed one stood.
    if (!voice.reader || &voice.reader->GetClip() != voice.clip.get()) voice.reader = std::make_unique<AudioClip::Reader>(voice.clip);
    AudioClip::Reader& reader = *voice.reader;
    const AudioClip& clip = *voice.clip;
    const int inChannels = std::min(clip.GetChannels(), MAX_CLIP_CHANNELS);
    const int64_t length = clip.GetSamples();
    // Clip frames per device frame: a 44100 Hz clip on a 48000 Hz device moves on by 0.91875.
    const double step = static_cast<double>(clip.GetFrequency()) / mSampleRate;
    // 16-bit samples to the device's floats, with the voice's volume and its group's
    const float gain = voice.volume * mGroupVolume[static_cast<int>(voice.group)] * AudioClip::SAMPLE_SCALE;

    int f = 0;
    if (voice.delayFrames > 0) {                  // the delay is counted in frames the device took
        int64_t wait = std::min<int64_t>(voice.delayFrames, frames);
        voice.delayFrames -= wait;
        f = static_cast<int>(wait);
    }
    float a[MAX_CLIP_CHANNELS];
    for (; f < frames; ++f) {
        const int64_t i = static_cast<int64_t>(voice.position);
        const float frac = static_cast<float>(voice.position - static_cast<double>(i));
        int64_t next = i + 1;
        // Past the last frame a loop blends towards frame 0, its next sound; otherwise the last
        // frame blends with itself and holds its level.
        if (next >= length) next = voice.loop ? 0 : i;
        // A streamed clip's next frame may move the reader's window: the first frame is copied out before it.
        const int16_t* first = reader.Frame(i);
        for (int c = 0; c < inChannels; ++c) a[c] = static_cast<float>(first[c]);
        const int16_t* b = reader.Frame(next);
        float* o = out + static_cast<size_t>(f) * mChannels;
        if (mChannels == 1) {
            float sum = 0.0f;
            for (int c = 0; c < inChannels; ++c) sum += a[c] + (static_cast<float>(b[c]) - a[c]) * frac;
            o[0] += sum / static_cast<float>(inChannels) * gain;
        } else {
            for (int c = 0; c < mChannels; ++c) {
                const int src = std::min(c, inChannels - 1);    // a mono clip plays on every channel
                o[c] += (a[src] + (static_cast<float>(b[src]) - a[src]) * frac) * gain;
            }
        }
        voice.position += step;
        if (voice.position >= static_cast<double>(length)) {
            if (voice.loop) {
                // Keeps the fraction past the end so that a loop stays in step: 1000.5 in a clip
                // of 1000 frames goes on from 0.5.
                voice.position = std::fmod(voice.position, static_cast<double>(length));
            } else {
                voice.state = Voice::STATE::STOPPED;
                voice.position = 0.0;
                return;
            }
        }
    }
}
