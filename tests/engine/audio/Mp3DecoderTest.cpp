/*
 * Decodes MP3 data both whole and as a stream, and checks the clips against known lengths, click
 * positions and each other. The whole decode is first tested on its own and then serves as the
 * reference for streamed clips, whose samples are compared with its PCM. Damaged input falls into
 * two kinds: data with no usable audio must give a null clip and a reason, while a cut file or a
 * false length claim must still give the audio that is there.
 */
#include "engine/audio/Mp3Decoder.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include "common/LyingMp3.h"

namespace {

const std::string DATA = std::string(TUMBLEROO_SOURCE_DIR) + "/tests/engine/audio/data/";

// Reads the file as raw bytes. A file that cannot be opened gives an empty vector and no error, so
// a wrong path shows up only in the caller's own checks.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Mp3Decoder, KeepsRateChannelsAndLengthOfEachFile)
{
    struct Case { const char* file; int rate; int channels; float seconds; };
    // The files differ in rate, channel count and length, so a value fixed or mixed up in the
    // decoder fails at least one case.
    const Case CASES[] = {
        {"click_44k_stereo.mp3", 44100, 2, 2.0f},
        {"tone_22k_mono.mp3", 22050, 1, 1.0f},
        {"tone_48k_stereo.mp3", 48000, 2, 1.5f},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.file);
        std::string error;
        AudioClipPtr clip = Mp3Decoder::DecodeFile(DATA + c.file, &error);
        // A null clip ends the whole test here, remaining cases included, since the lines below
        // dereference it.
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->GetFrequency(), c.rate);
        EXPECT_EQ(clip->GetChannels(), c.channels);
        // Gapless: the encoder's delay and padding are gone, so the length is what was encoded.
        EXPECT_NEAR(clip->GetLength(), c.seconds, 0.002f);
        // GetSamples counts frames, not single values: two seconds of stereo at 44100 Hz are about
        // 88200 frames and 176400 values.
        EXPECT_EQ(clip->GetInterleaved().size(), static_cast<size_t>(clip->GetSamples()) * c.channels);
        // Sized once from the stream's length (plus one read's slack): never regrown at the end, which would
        // double the room and copy the whole song.
        EXPECT_LE(clip->GetInterleaved().capacity(), clip->GetInterleaved().size() + 16384u);
    }
}

TEST(Mp3Decoder, ClicksLandOnTheirEncodedSampleOnTheirChannel)
{
    AudioClipPtr clip = Mp3Decoder::DecodeFile(DATA + "click_44k_stereo.mp3");
    ASSERT_NE(clip, nullptr);
    std::vector<float> left(static_cast<size_t>(clip->GetSamples()));
    std::vector<float> right(left.size());
    // ReadChannel picks one channel out of the interleaved data as floats, so an index in left or
    // right is a frame number that can be compared with a time.
    clip->ReadChannel(0, 0, static_cast<int>(left.size()), left.data());
    clip->ReadChannel(1, 0, static_cast<int>(right.size()), right.data());
    for (double at : {0.5, 1.0, 1.5}) {
        SCOPED_TRACE(at);
        // The click at 0.5 s belongs on frame 22050. The search runs 2205 frames, or 50 ms, to
        // either side, from 19845 up to 24255.
        const int64_t click = static_cast<int64_t>(at * 44100);
        // Stays -1 if nothing passes the threshold, which is far outside the tolerance of 44
        // frames, about 1 ms, and so fails the check.
        int64_t first = -1;
        for (int64_t i = click - 2205; i < click + 2205; ++i)
            if (std::fabs(left[static_cast<size_t>(i)]) > 0.2f) { first = i; break; }
        // Without gapless decoding the click would sit a whole encoder delay (over 1000 samples) late.
        EXPECT_NEAR(static_cast<double>(first), static_cast<double>(click), 44.0);
    }
    float loudestRight = 0.0f;
    for (float v : right) loudestRight = std::max(loudestRight, std::fabs(v));
    // The clicks are on the left only. The bound is not zero because lossy coding may leave a
    // faint trace on the other channel.
    EXPECT_LT(loudestRight, 0.05f);
}

TEST(Mp3Decoder, DataThatIsNotMpegAudioFailsWithAReason)
{
    // A fixed seed yields the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(20000);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    const std::string text = "<html><body>404 not found</body></html>";
    std::vector<uint8_t> id3Only = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    struct Case { const char* name; std::vector<uint8_t> bytes; };
    const Case CASES[] = {
        {"empty", {}},
        {"text", std::vector<uint8_t>(text.begin(), text.end())},
        {"noise", noise},
        {"tag and nothing else", id3Only},
        {"one stray sync word", {0xFF, 0xFB, 0x90, 0x64, 0x00}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a reason left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_EQ(Mp3Decoder::Decode(c.bytes, "x", &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(Mp3Decoder, FileCutShortKeepsTheAudioBeforeTheCut)
{
    std::vector<uint8_t> bytes = ReadAll(DATA + "tone_48k_stereo.mp3");
    // Reports an unreadable file here, before it could pass for a decoder failure.
    ASSERT_FALSE(bytes.empty());
    // Cuts by byte count, without regard to where an MPEG frame ends. Half of the 1.5 s tone is
    // about 0.75 s, which the bounds of 0.5 and 1.0 enclose.
    bytes.resize(bytes.size() / 2);
    AudioClipPtr clip = Mp3Decoder::Decode(bytes, "half");
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->GetLength(), 0.5f);
    EXPECT_LT(clip->GetLength(), 1.0f);
}

TEST(Mp3Decoder, AHeaderClaimingAHugeLengthDecodesWhatTheBytesHold)
{
    const std::vector<uint8_t> original = ReadAll(DATA + "tone_22k_mono.mp3");
    // One second at 22050 Hz takes about 38 MPEG frames of 576 samples, so both claims exceed the
    // real count by a wide margin. The smaller one, 4194304 frames, tests a claim that is merely
    // implausible.
    struct Case { const char* name; uint32_t frames; };
    const Case CASES[] = {
        {"more samples than memory", 0xFFFFFFF0u},
        {"far past what the bytes can hold", 1u << 22},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = WithClaimedFrames(original, c.frames);
        ASSERT_FALSE(bytes.empty());
        std::string error;
        AudioClipPtr clip = Mp3Decoder::Decode(bytes, "liar", &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_NEAR(clip->GetLength(), 1.0f, 0.05f);
        // The clip holds the second it decoded to, not room for what the header claimed.
        EXPECT_LT(clip->GetInterleaved().capacity(), 2u * 22050u);
        AudioClipPtr streamed = Mp3Decoder::Open(bytes, "liar", &error);
        ASSERT_NE(streamed, nullptr) << error;
        // Streamed clips need the true length up front, as seeking and the end of playback depend
        // on it.
        EXPECT_EQ(streamed->GetSamples(), clip->GetSamples());   // the length the frames make, not the claim
    }
}

TEST(Mp3Decoder, AStreamedClipReadsTheDecodedFramesInOrderAndAfterSeeks)
{
    for (const char* file : {"click_44k_stereo.mp3", "tone_22k_mono.mp3", "plucks_44k_stereo.mp3"}) {
        SCOPED_TRACE(file);
        const std::vector<uint8_t> bytes = ReadAll(DATA + file);
        AudioClipPtr decoded = Mp3Decoder::Decode(bytes, "decoded");
        std::string error;
        AudioClipPtr streamed = Mp3Decoder::Open(bytes, "streamed", &error);
        ASSERT_NE(decoded, nullptr);
        ASSERT_NE(streamed, nullptr) << error;
        ASSERT_TRUE(streamed->IsStreamed());
        // Confirms that the clip really streams; otherwise the comparisons below would set one
        // full decode against another.
        EXPECT_TRUE(streamed->GetInterleaved().empty());       // the song is held as its MP3, not its PCM
        EXPECT_EQ(streamed->GetSamples(), decoded->GetSamples());
        EXPECT_EQ(streamed->GetChannels(), decoded->GetChannels());
        EXPECT_EQ(streamed->GetFrequency(), decoded->GetFrequency());
        const std::vector<int16_t>& pcm = decoded->GetInterleaved();
        const int channels = decoded->GetChannels();
        const int64_t frames = decoded->GetSamples();

        // Read straight through, past several windows: the very samples the whole decode made.
        AudioClip::Reader reader(streamed);
        // Mismatches are counted and checked once, so a broken decoder gives one failure and not
        // one for each sample.
        int64_t differing = 0;
        for (int64_t f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c) differing += reader.Frame(f)[c] != pcm[static_cast<size_t>(f * channels + c)];
        EXPECT_EQ(differing, 0);

        // Jumps back and forth (a seek, a spectrum's block behind the play position) land on the same samples,
        // give or take what the decoder's bit reservoir makes of a fresh start.
        const int64_t jumps[] = {frames / 2, 100, frames - 10, frames / 3, frames / 3 - 700, 0};
        for (int64_t at : jumps) {
            SCOPED_TRACE(at);
            int worst = 0;
            // Stops at the clip's end: the jump to frames - 10 reads ten frames, not 3000.
            for (int64_t f = at; f < std::min(at + 3000, frames); ++f)
                for (int c = 0; c < channels; ++c)
                    worst = std::max(worst, std::abs(reader.Frame(f)[c] - pcm[static_cast<size_t>(f * channels + c)]));
            // Two steps of a 16-bit sample, out of 32768 for full scale. Both operands are
            // promoted to int, so the difference cannot overflow.
            EXPECT_LE(worst, 2);
        }
    }
}

TEST(Mp3Decoder, OpeningDataThatIsNotMpegAudioFailsWithAReason)
{
    const std::string text = "<html><body>404 not found</body></html>";
    // Open leaves the PCM for later, yet has to refuse such data at once, so that a caller learns
    // of it before playback.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>(text.begin(), text.end())}) {
        std::string error;
        EXPECT_EQ(Mp3Decoder::Open(bytes, "x", &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}
