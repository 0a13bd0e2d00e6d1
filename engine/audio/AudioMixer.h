// AudioMixer — sums the voices of all AudioSources into the device's format. The device calls Mix on its own
// thread; AudioSources change their voice from the main thread under the same lock, held only briefly.
//
// A voice's play position advances only as the device consumes frames, so AudioSource::GetTime says what has
// actually left for the speaker, not what the frame clock expected. Each mix also anchors a playing voice's
// position to the mixer's frame count, so the registered device's heard frame maps back to a clip time.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"

class AudioDevice;

class AudioMixer {
public:
    // Each voice plays in one group; the player sets a group's volume (the music, the sound effects).
    enum class GROUP : int32_t { MUSIC, EFFECTS };
    static constexpr int GROUP_COUNT = 2;

    // One sound started: which clip, in which group, and at what volume it is heard (its own times its group's).
    struct Started {
        std::string clip;
        GROUP group = GROUP::MUSIC;
        float volume = 1.0f;
    };
    static constexpr size_t STARTED_KEPT = 64;       // the log keeps the latest sounds only

    // The state of one AudioSource as the mixer sees it.
    struct Voice {
        enum class STATE : int32_t { STOPPED, PLAYING, PAUSED };
        AudioClipPtr clip;
        std::unique_ptr<AudioClip::Reader> reader;    // reads `clip`; made with it, outside the mixer's thread
        STATE state = STATE::STOPPED;
        double position = 0.0;          // in clip frames
        int64_t delayFrames = 0;        // device frames of silence before the clip starts
        float volume = 1.0f;
        bool loop = false;
        GROUP group = GROUP::MUSIC;
        // Where the voice stood at the end of its last mix, in clip frames less the delay still to wait, and
        // since which mixed frame it has played without a jump. Any change from the main thread drops it.
        bool anchored = false;
        int64_t playingSince = 0;
        int64_t anchorFrame = 0;
        double anchorPosition = 0.0;
    };

    static AudioMixer& Main();

    // Set by the device when it opens; voices resample from their clip's rate to this one.
    void SetOutputFormat(int sampleRate, int channels);
    int GetSampleRate() const { return mSampleRate; }
    int GetChannels() const { return mChannels; }
    // The device playing the mix, set when it opens and cleared (only if still the one) when it closes.
    void SetDevice(const AudioDevice* device);
    void ClearDevice(const AudioDevice* device);
    const AudioDevice* GetDevice() const;

    // Fills `frames` interleaved frames in the output format. Called by the device only.
    void Mix(float* out, int frames);
    int64_t GetMixedFrames() const;

    std::shared_ptr<Voice> AddVoice();
    void RemoveVoice(const std::shared_ptr<Voice>& voice);
    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mMutex); }
    // Tests: stops and forgets every voice's sound (the voices stay owned by their sources).
    void StopAll();

    void SetGroupVolume(GROUP group, float volume);    // 0–1
    float GetGroupVolume(GROUP group) const;
    // The sounds started lately, oldest first; a source that starts calls RecordStarted under the lock.
    std::vector<Started> GetStarted() const;
    void ClearStarted();
    void RecordStarted(const Voice& voice);

private:
    static constexpr int MAX_CLIP_CHANNELS = 8;      // a clip's channels past these are not heard

    void MixVoice(Voice& voice, float* out, int frames);

    mutable std::mutex mMutex;
    std::vector<std::shared_ptr<Voice>> mVoices;
    float mGroupVolume[GROUP_COUNT] = {1.0f, 1.0f};
    std::vector<Started> mStarted;
    int mSampleRate = 48000;
    int mChannels = 2;
    int64_t mMixedFrames = 0;
    const AudioDevice* mDevice = nullptr;
};
