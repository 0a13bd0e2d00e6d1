/*
 * Plays clips through a source, the main mixer and a null device, then compares the source's clock
 * or the last mixed block with figures worked out by hand. The tests move playback along by
 * calling Advance on the device, so expected positions follow from the seconds passed to it. The
 * mixer is one shared object that outlives each test: voices are stopped in TearDown, and the
 * tests that change group volumes, the start log or the current device clear or restore them.
 * Synthetic ramps and constant clips make a sample's value reveal its position or gain, while MP3
 * files are used to compare streamed with fully decoded playback.
 */
#include "engine/audio/AudioSource.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include "engine/audio/Mp3Decoder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"

namespace {

const std::string DATA = std::string(TUMBLEROO_SOURCE_DIR) + "/tests/engine/audio/data/";

// A clip whose sample n holds the value n / frames, so the mixer's output says where it read.
AudioClipPtr Ramp(int rate, int frames, int channels = 1)
{
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    // Channel 0 rises from 0 towards 1 and any other channel mirrors it below zero. Frame 24000 of
    // 48000 holds 0.5 and -0.5. The float factor comes first, so n / frames is not cut to an
    // integer.
    for (int n = 0; n < frames; ++n)
        for (int c = 0; c < channels; ++c) data[static_cast<size_t>(n) * channels + c] = (c == 0 ? 1.0f : -1.0f) * n / frames;
    return std::make_shared<const AudioClip>("ramp", channels, rate, std::move(data));
}

// Largest absolute sample over all channels. An empty block gives 0, the same as silence.
float Peak(const std::vector<float>& block)
{
    float peak = 0.0f;
    for (float v : block) peak = std::max(peak, std::fabs(v));
    return peak;
}

class AudioSourceTest : public ::testing::Test {
protected:
    void TearDown() override { AudioMixer::Main().StopAll(); }
    // Declared before the source, so it is built first and destroyed last.
    NullAudioDevice mDevice{48000, 2};
    AudioSource mSource;
};

}  // namespace

TEST_F(AudioSourceTest, PositionFollowsWhatTheDeviceConsumed)
{
    mSource.SetClip(Ramp(24000, 24000));            // one second at half the device rate
    mSource.Play();
    EXPECT_FLOAT_EQ(mSource.GetTime(), 0.0f);         // nothing heard yet
    // A quarter second is 12000 device frames but only 6000 clip frames, and 6000 / 24000 is again
    // 0.25 s. A mixer that ignored the clip's rate would report 0.5.
    mDevice.Advance(0.25);
    EXPECT_NEAR(mSource.GetTime(), 0.25f, 1e-4f);
    mDevice.Advance(0.25);
    EXPECT_NEAR(mSource.GetTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(mDevice.GetLastBlock().back(), 0.5f, 1e-3f);   // and the output is that far into the clip
}

TEST_F(AudioSourceTest, DelayPauseStopAndEnd)
{
    mSource.SetClip(Ramp(48000, 48000));

    mSource.SetTime(0.2f);
    mSource.PlayDelayed(0.1f);                       // starts where it was put
    // Half of the delay: the source already counts as playing, yet its position holds and the
    // output is silent.
    mDevice.Advance(0.05);
    EXPECT_TRUE(mSource.IsPlaying());
    EXPECT_NEAR(mSource.GetTime(), 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(Peak(mDevice.GetLastBlock()), 0.0f);
    // 0.15 s since the start, less the 0.1 s delay, leaves 0.05 s of clip on top of 0.2.
    mDevice.Advance(0.1);
    EXPECT_NEAR(mSource.GetTime(), 0.25f, 1e-4f);

    mSource.Pause();
    // The device keeps consuming while the source is paused, and those 0.3 s must not be added
    // after UnPause: 0.25 + 0.25 gives 0.5.
    mDevice.Advance(0.3);
    EXPECT_NEAR(mSource.GetTime(), 0.25f, 1e-4f);
    EXPECT_FALSE(mSource.IsPlaying());
    mSource.UnPause();
    mDevice.Advance(0.25);
    EXPECT_NEAR(mSource.GetTime(), 0.5f, 1e-4f);

    mDevice.Advance(0.6);                            // runs off the end: stopped, back at 0
    EXPECT_FALSE(mSource.IsPlaying());
    EXPECT_FLOAT_EQ(mSource.GetTime(), 0.0f);

    mSource.SetLoop(true);
    mSource.Play();
    // Starts from the 0 that the end of the clip left behind, so 1.25 s wraps once round the
    // one-second clip to 0.25.
    mDevice.Advance(1.25);
    EXPECT_TRUE(mSource.IsPlaying());
    EXPECT_NEAR(mSource.GetTime(), 0.25f, 1e-4f);
    mSource.Stop();
    EXPECT_FLOAT_EQ(mSource.GetTime(), 0.0f);
    // A stopped source must not move on when the device asks for more.
    mDevice.Advance(0.1);
    EXPECT_FLOAT_EQ(mSource.GetTime(), 0.0f);
}

TEST_F(AudioSourceTest, VolumeAndChannelMapping)
{
    mSource.SetClip(Ramp(48000, 48000, 2));
    mSource.SetTime(0.5f);
    mSource.SetVolume(0.5f);
    mSource.Play();
    mDevice.Advance(0.01);
    const std::vector<float>& stereo = mDevice.GetLastBlock();
    // The first frame is checked, not the last: the ramp starts at 0.5, halved to 0.25, and climbs
    // by about 0.005 within this block, more than the tolerance.
    EXPECT_NEAR(stereo[0], 0.25f, 1e-3f);           // left is the rising channel, at half volume
    EXPECT_NEAR(stereo[1], -0.25f, 1e-3f);

    NullAudioDevice mono(48000, 1);                  // a mono device hears both channels mixed
    // The source is still playing, and its channels are x and -x, so their mix cancels to 0
    // wherever the ramp has got to.
    mono.Advance(0.01);
    EXPECT_NEAR(mono.GetLastBlock()[0], 0.0f, 1e-3f);
}

TEST_F(AudioSourceTest, SpectrumPeaksAtEachChannelsToneWhilePlaying)
{
    AudioClipPtr decoded = Mp3Decoder::DecodeFile(DATA + "tone_48k_stereo.mp3");
    std::ifstream in(DATA + "tone_48k_stereo.mp3", std::ios::binary);
    // The stream buffer iterator takes the raw bytes, whitespace included, and the empty braces
    // stand for its end-of-stream partner.
    AudioClipPtr streamed = Mp3Decoder::Open(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), "tone");
    ASSERT_NE(decoded, nullptr);
    ASSERT_NE(streamed, nullptr);
    for (const AudioClipPtr& clip : {decoded, streamed}) {
        SCOPED_TRACE(clip->IsStreamed() ? "streamed" : "in memory");
        // The loop has no Stop, so on the second pass the source is still playing the first clip
        // here. The zero spectrum expected below therefore also relies on a clip change ending
        // that playback.
        mSource.SetClip(clip);
        std::vector<float> bins(512);                    // 46.875 Hz per bin at 48 kHz
        mSource.GetSpectrumData(bins, 0, FFTWindow::BLACKMAN);
        EXPECT_FLOAT_EQ(*std::max_element(bins.begin(), bins.end()), 0.0f);   // silent while stopped

        mSource.Play();
        mDevice.Advance(0.5);
        struct Case { int channel; int bin; };
        // Bin 32 is 1500 Hz and bin 64 is 3000 Hz. A different tone on each channel shows up a
        // swapped or mixed channel.
        for (Case c : {Case{0, 32}, Case{1, 64}}) {
            SCOPED_TRACE(c.channel);
            mSource.GetSpectrumData(bins, c.channel, FFTWindow::BLACKMAN);
            auto peak = std::max_element(bins.begin(), bins.end());
            EXPECT_EQ(peak - bins.begin(), c.bin);
            EXPECT_NEAR(*peak, 0.25f, 0.03f);           // a half-scale sine
            // Eight bins up is 375 Hz above the tone.
            EXPECT_LT(bins[static_cast<size_t>(c.bin + 8)], 0.001f);   // Blackman keeps the leakage low
        }
    }
}

TEST_F(AudioSourceTest, AStreamedSongSoundsAsTheDecodedOneAfterASeek)
{
    std::ifstream in(DATA + "plucks_44k_stereo.mp3", std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    std::vector<std::vector<float>> heard;
    for (const AudioClipPtr& clip : {Mp3Decoder::Decode(bytes, "decoded"), Mp3Decoder::Open(bytes, "streamed")}) {
        ASSERT_NE(clip, nullptr);
        mSource.SetClip(clip);
        mSource.SetTime(0.2f);
        mSource.Play();
        // Plays a little before the jump, so the seek hits a voice already under way and not a
        // fresh start.
        mDevice.Advance(0.05);
        mSource.SetTime(clip->GetLength() * 0.6f);     // a jump ahead, then a block across the reader's window
        mDevice.Advance(0.3);
        // Stores a copy, since the next pass mixes new blocks. Index 0 ends up as the decoded clip
        // and index 1 as the streamed one.
        heard.push_back(mDevice.GetLastBlock());
        EXPECT_NEAR(mSource.GetTime(), clip->GetLength() * 0.6f + 0.3f, 1e-3f);
        mSource.Stop();
    }
    // Fatal on a mismatch, because the loop below uses one index for both blocks.
    ASSERT_EQ(heard[0].size(), heard[1].size());
    float worst = 0.0f;
    for (size_t i = 0; i < heard[0].size(); ++i) worst = std::max(worst, std::fabs(heard[0][i] - heard[1][i]));
    EXPECT_GT(Peak(heard[0]), 0.05f);                  // there is sound to compare
    EXPECT_LT(worst, 1e-3f);
}

TEST_F(AudioSourceTest, AGroupsVolumeScalesItsVoicesAndTheLogSaysWhatStartedAtWhatVolume)
{
    AudioMixer& mixer = AudioMixer::Main();
    // Empties the log so that the count of 4 after the loop covers this test's starts alone.
    mixer.ClearStarted();
    // A constant 0.5 makes the peak equal 0.5 times the gain, wherever playback stands. The clip
    // lasts 0.1 s, well beyond the 0.01 s each case plays.
    const AudioClipPtr loud = std::make_shared<const AudioClip>("loud", 1, 48000, std::vector<float>(4800, 0.5f));
    AudioSource effect;
    effect.SetGroup(AudioMixer::GROUP::EFFECTS);
    struct Case { const char* name; AudioMixer::GROUP group; float groupVolume, sourceVolume, heard; };
    const Case CASES[] = {
        {"the music at full volume", AudioMixer::GROUP::MUSIC, 1.0f, 1.0f, 0.5f},
        {"the music group halved", AudioMixer::GROUP::MUSIC, 0.5f, 1.0f, 0.25f},
        {"effects turned down, and their source too", AudioMixer::GROUP::EFFECTS, 0.4f, 0.5f, 0.1f},
        {"effects silenced", AudioMixer::GROUP::EFFECTS, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // One source per group; mSource keeps its initial group, which the music cases expect to
        // be MUSIC.
        AudioSource& source = c.group == AudioMixer::GROUP::EFFECTS ? effect : mSource;
        mixer.SetGroupVolume(c.group, c.groupVolume);
        source.SetClip(loud);
        source.SetVolume(c.sourceVolume);
        source.Play();
        mDevice.Advance(0.01);
        EXPECT_NEAR(Peak(mDevice.GetLastBlock()), c.heard, 1e-3f);
        const std::vector<AudioMixer::Started> started = mixer.GetStarted();
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started.back().clip, "loud");
        EXPECT_EQ(started.back().group, c.group);
        // Dividing by the clip's own level leaves group volume times source volume: 0.1 / 0.5 is
        // 0.2, which is 0.4 * 0.5.
        EXPECT_NEAR(started.back().volume, c.heard / 0.5f, 1e-4f);
        // Without this the voice would still sound in the next case and add to its peak.
        source.Stop();
    }
    EXPECT_EQ(mixer.GetStarted().size(), 4u);
    mixer.SetGroupVolume(AudioMixer::GROUP::MUSIC, 1.0f);
    mixer.SetGroupVolume(AudioMixer::GROUP::EFFECTS, 1.0f);
    // Playing a source that is already playing counts as a start too. With the four entries from
    // above, this is nine more than the log keeps.
    for (size_t i = 0; i < AudioMixer::STARTED_KEPT + 5; ++i) mSource.Play();
    EXPECT_EQ(mixer.GetStarted().size(), AudioMixer::STARTED_KEPT);   // the latest only
    mixer.ClearStarted();
}

TEST_F(AudioSourceTest, TheHeardTimeIsTheClipAtTheDevicesHeardFrameOnceItIsHeardFromThisStart)
{
    // A device heard 0.1 s after it takes a frame, at the null device's pace.
    class LateDevice : public AudioDevice {
    public:
        // Becomes the mixer's current device and so the one asked for the heard frame, while
        // mDevice goes on pulling the blocks.
        LateDevice() { AudioMixer::Main().SetDevice(this); }
        // Takes the pointer back out of the mixer before this object is gone.
        ~LateDevice() override { AudioMixer::Main().ClearDevice(this); }
        int GetSampleRate() const override { return 48000; }
        int GetChannels() const override { return 2; }
        std::string GetName() const override { return "late"; }
        std::optional<double> GetHeardFrame() const override
        {
            // 4800 frames behind what has been mixed. Not clamped, so it is below zero until that
            // many frames exist.
            return static_cast<double>(AudioMixer::Main().GetMixedFrames()) - 0.1 * 48000;
        }
    };
    mSource.SetClip(Ramp(24000, 24000 * 5));
    EXPECT_FALSE(mSource.GetHeardTime());                  // not playing
    mSource.SetTime(1.0f);
    mSource.PlayDelayed(0.5f);
    mDevice.Advance(0.05);
    EXPECT_NEAR(*mSource.GetHeardTime(), 0.55, 1e-4);      // the null device has no latency; the delay counts down
    {
        LateDevice late;
        // Play was 0.05 s ago and the device runs 0.1 s late, so what is heard now dates from 0.05
        // s before the start.
        EXPECT_FALSE(mSource.GetHeardTime());              // still heard from before the start
        mDevice.Advance(0.5);
        // 0.55 s since Play less 0.1 s latency is 0.45 s, and 1.0 - 0.5 + 0.45 gives 0.95. The
        // delay is still running, so the time lies before the clip position of 1.0.
        EXPECT_NEAR(*mSource.GetHeardTime(), 0.95, 1e-4);
        mDevice.Advance(0.2);
        EXPECT_NEAR(*mSource.GetHeardTime(), 1.15, 1e-4);
        mSource.SetTime(3.0f);                             // a jump: heard again only once its frames are
        mDevice.Advance(0.05);
        EXPECT_FALSE(mSource.GetHeardTime());
        // 0.15 s after the jump, less the latency, is 0.05 s past 3.0.
        mDevice.Advance(0.1);
        EXPECT_NEAR(*mSource.GetHeardTime(), 3.05, 1e-4);
    }
    // The late device replaced mDevice and cleared itself when its scope ended, so mDevice has to
    // be set again.
    AudioMixer::Main().SetDevice(&mDevice);
    mSource.Pause();
    EXPECT_FALSE(mSource.GetHeardTime());
}
