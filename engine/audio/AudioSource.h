// AudioSource — plays one AudioClip through the mixer: play (now or after a delay), pause, resume, stop, play
// position, volume, loop, and the spectrum of what it is playing. Main thread only; the mixer's lock guards
// the state it shares with the device thread.
//
// Play and PlayDelayed start from the current play position, so "set the time, then play" works; Stop and
// the end of a clip that does not loop put the position back to 0.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

enum class FFTWindow : int32_t { RECTANGULAR, HANNING, BLACKMAN };

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    void OnDisable() override { Stop(); }

    void SetClip(AudioClipPtr clip);          // stops the source
    AudioClipPtr GetClip() const;

    void Play();
    void PlayDelayed(float seconds);         // silence for `seconds` of device time, then the clip
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const;                   // playing or waiting out its delay

    float GetTime() const;                    // seconds of the clip consumed by the device
    // Seconds of the clip being heard now, from the registered device's heard frame (negative while a delayed
    // start still waits); nothing without such a device, while not playing, or just after a start or a jump.
    std::optional<double> GetHeardTime() const;
    // The same for a frame of the mixer's count (AudioMixer::GetMixedFrames) told by someone else.
    std::optional<double> GetTimeAtFrame(double mixedFrame) const;
    void SetTime(float seconds);
    int64_t GetTimeSamples() const;
    void SetTimeSamples(int64_t frames);
    float GetVolume() const;
    void SetVolume(float volume);             // 0–1
    bool GetLoop() const;
    void SetLoop(bool loop);
    // The mixer group whose volume this source plays at (the music unless told otherwise).
    void SetGroup(AudioMixer::GROUP group);
    AudioMixer::GROUP GetGroup() const;

    // Magnitudes of `out.size()` frequency bins (a power of two, 64–8192) of `channel` of the clip around the
    // play position, after the volume; all zero while the source is not sounding. A full-scale sine centred
    // on a bin reads 0.5 there. Allocates only when the size changes.
    void GetSpectrumData(std::vector<float>& out, int channel, FFTWindow window) const;

private:
    std::shared_ptr<AudioMixer::Voice> mVoice;

    struct Spectrum;
    mutable std::unique_ptr<Spectrum> mSpectrum;
};
