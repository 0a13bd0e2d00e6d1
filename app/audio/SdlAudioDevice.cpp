/*
 * Opens an SDL playback device and feeds it from the engine mixer. SDL runs Callback on its audio
 * thread; it mixes straight into SDL's buffer, then records under mTakeLock how far the mixer got
 * and when. GetHeardFrame and GetFirstTake read those records under the same lock. Open tries the
 * current driver, then the dummy one, both through OpenWithCurrentDriver, and Close undoes either.
 */
#include "app/audio/SdlAudioDevice.h"
#include <algorithm>
#include <SDL2/SDL.h>
#include "engine/Log.h"
#include "engine/audio/AudioMixer.h"

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(int sampleRate, int channels, int bufferFrames)
{
    Close();
    // Someone else may have started the subsystem already; only a start made here sets
    // mOwnsSubsystem, and only then does Close quit it.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            mOwnsSubsystem = true;
        } else {
            Log::Warning("Audio: SDL audio did not start (", SDL_GetError(), ")");
        }
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) && OpenWithCurrentDriver(sampleRate, channels, bufferFrames)) return true;

    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Warning("Audio: no audio device on driver '", driver ? driver : "none", "' (", SDL_GetError(),
                 "), falling back to SDL's dummy driver");
    // Switch drivers without disturbing SDL's count of who started the audio subsystem.
    bool started = false;
    if (mOwnsSubsystem || !SDL_WasInit(SDL_INIT_AUDIO)) {
        // The driver is chosen when the subsystem starts, so our own start is dropped first for
        // the hint to take effect.
        if (mOwnsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        mOwnsSubsystem = started;
    } else {
        SDL_AudioQuit();
        started = SDL_AudioInit("dummy") == 0;
    }
    if (!started) {
        Log::Error("Audio: the dummy driver did not start either (", SDL_GetError(), "); running without sound");
        return false;
    }
    mDummy = true;
    if (OpenWithCurrentDriver(sampleRate, channels, bufferFrames)) return true;
    Log::Error("Audio: the dummy driver opened no device (", SDL_GetError(), "); running without sound");
    return false;
}

bool SdlAudioDevice::OpenWithCurrentDriver(int sampleRate, int channels, int bufferFrames)
{
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // Rate and channels may differ from what we asked; the mixer follows the device. The sample format may not.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    // Nothing has been stored yet, so mDevice stays 0 and Open can try the next driver.
    if (id == 0) return false;
    mDevice = id;
    mSampleRate = got.freq;
    mChannels = got.channels;
    mBufferFrames = got.samples;
    const char* driver = SDL_GetCurrentAudioDriver();
    mName = std::string("SDL ") + (driver ? driver : "?");
    {
        // SDL opens a device paused, so the records of an earlier device are cleared before this
        // one's first callback.
        std::lock_guard lock(mTakeLock);
        mTaken = false;
        mFirstTake.reset();
    }
    // The mixer needs the rate and channels actually obtained before the unpause lets Callback
    // pull from it.
    AudioMixer::Main().SetOutputFormat(mSampleRate, mChannels);
    AudioMixer::Main().SetDevice(this);
    SDL_PauseAudioDevice(mDevice, 0);
    Log::Info("Audio: ", mName, " at ", mSampleRate, " Hz, ", mChannels, " channels, ", mBufferFrames, " frames per buffer");
    return true;
}

void SdlAudioDevice::Close()
{
    // May follow a failed Open or another Close: device and subsystem are each let go only if
    // held, the device first.
    if (mDevice != 0) {
        SDL_CloseAudioDevice(mDevice);     // waits for the callback: no take lands after this
        mDevice = 0;
        AudioMixer::Main().ClearDevice(this);
    }
    if (mOwnsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mOwnsSubsystem = false;
    }
    mDummy = false;
}

double SdlAudioDevice::GetLatency() const
{
    // One buffer in seconds: 1024 frames at 48000 Hz give about 0.021.
    return mSampleRate > 0 ? static_cast<double>(mBufferFrames) / mSampleRate : 0.0;
}

void SdlAudioDevice::Callback(void* user, uint8_t* stream, int length)
{
    auto* self = static_cast<SdlAudioDevice*>(user);
    // The length is in bytes of interleaved floats: 8192 bytes on two channels are 8192 / 4 / 2 =
    // 1024 frames.
    const int frames = length / static_cast<int>(sizeof(float)) / self->mChannels;
    AudioMixer& mixer = AudioMixer::Main();
    // Read without the lock because, once the device runs, only this thread writes mFirstTake.
    if (!self->mFirstTake) {
        FirstTake first{std::chrono::steady_clock::now(), mixer.GetMixedFrames()};
        std::lock_guard lock(self->mTakeLock);
        self->mFirstTake = first;
    }
    // Mixing stays outside mTakeLock, so a thread asking for the heard frame does not wait for it.
    mixer.Mix(reinterpret_cast<float*>(stream), frames);
    const int64_t mixed = mixer.GetMixedFrames();
    std::lock_guard lock(self->mTakeLock);
    self->mTaken = true;
    self->mTakenFrames = mixed;
    self->mTakeSize = frames;
    self->mTakenAt = std::chrono::steady_clock::now();
}

std::optional<SdlAudioDevice::FirstTake> SdlAudioDevice::GetFirstTake() const
{
    std::lock_guard lock(mTakeLock);
    return mFirstTake;
}

std::optional<double> SdlAudioDevice::GetHeardFrame() const
{
    std::lock_guard lock(mTakeLock);
    if (!mTaken || mSampleRate <= 0) return std::nullopt;
    const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - mTakenAt).count();
    // The buffer just taken is what plays until the next take: heard from its first frame to its last.
    const double played = std::clamp(since * mSampleRate, 0.0, static_cast<double>(mTakeSize));
    // With 4096 frames taken, 1024 of them last, and 0.01 s gone at 48000 Hz: 3072 + 480 = 3552. A
    // late callback leaves the answer standing at 4096.
    return static_cast<double>(mTakenFrames - mTakeSize) + played;
}
