#include "game/content/onset/BandFluxOnsetAnalysis.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// Piano-like notes: a few harmonics that start at once and die away slowly, each still ringing when the
// next begins, after `lead` seconds of silence.
std::vector<float> Notes(int rate, float gain, float lead, const std::vector<float>& starts)
{
    const float seconds = lead + starts.back() + 1.5f;
    std::vector<float> out(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f);
    const float pitches[] = {220.0f, 262.0f, 330.0f, 196.0f, 294.0f};
    for (size_t n = 0; n < starts.size(); ++n) {
        const size_t first = static_cast<size_t>((lead + starts[n]) * static_cast<float>(rate));
        const float f0 = pitches[n % 5];
        for (size_t i = first; i < out.size(); ++i) {
            const double t = static_cast<double>(i - first) / rate;
            double v = 0.0;
            for (int h = 1; h <= 6; ++h) v += std::sin(2.0 * std::numbers::pi * f0 * h * t) / h;
            out[i] += static_cast<float>(gain * 0.3 * v * std::exp(-t / 0.4) * std::min(1.0, t / 0.002));
        }
    }
    return out;
}

// Bowed notes: the same harmonics fading in over `attack` seconds and held, each overlapping the next (legato),
// a step of a few semitones apart; the last sounds to the end of the clip.
std::vector<float> LegatoNotes(int rate, float gain, float attack, const std::vector<float>& starts)
{
    const float seconds = starts.back() + 2.0f;
    std::vector<float> out(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f);
    const float pitches[] = {262.0f, 294.0f, 349.0f, 311.0f, 392.0f, 330.0f};
    for (size_t n = 0; n < starts.size(); ++n) {
        const float end = n + 1 < starts.size() ? starts[n + 1] + 0.08f : seconds + 1.0f;     // the last one sounds to the end
        const size_t first = static_cast<size_t>(starts[n] * static_cast<float>(rate));
        const size_t last = std::min(out.size(), static_cast<size_t>(end * static_cast<float>(rate)));
        for (size_t i = first; i < last; ++i) {
            const double t = static_cast<double>(i - first) / rate;
            const double envelope = std::min(1.0, t / attack) * std::min(1.0, (end - starts[n] - t) / 0.08);
            double v = 0.0;
            for (int h = 1; h <= 5; ++h) v += std::sin(2.0 * std::numbers::pi * pitches[n % 6] * h * t) / h;
            out[i] += static_cast<float>(gain * 0.2 * v * envelope);
        }
    }
    return out;
}

}  // namespace

// One onset per note whatever the rate, level or leading silence: a ringing note never fires a second time.
TEST(BandFluxOnsetAnalysis, OneOnsetPerDecayingNoteAtAnyRateAndLevel)
{
    const std::vector<float> starts = {0.0f, 0.45f, 1.2f, 1.5f, 2.4f, 3.1f};
    struct Case {
        int rate;
        float gain;
        float lead;
    };
    for (const Case c : {Case{22050, 1.0f, 0.0f}, Case{44100, 1.0f, 0.0f}, Case{48000, 1.0f, 0.0f},
                         Case{22050, 0.03f, 2.0f}, Case{48000, 0.03f, 0.5f}, Case{44100, 2.5f, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, gain " + std::to_string(c.gain) + ", lead " + std::to_string(c.lead));
        const std::vector<float> audio = Notes(c.rate, c.gain, c.lead, starts);
        const std::vector<Onset> onsets = BandFluxOnsetAnalysis().Analyze(audio.data(), audio.size(), c.rate, nullptr);
        ASSERT_EQ(onsets.size(), starts.size());
        for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(onsets[i].time, c.lead + starts[i], 0.025f);
    }
}

TEST(BandFluxOnsetAnalysis, SilenceHasNoOnsetsAndAToneFromTheStartHasOne)
{
    const int rate = 44100;
    std::vector<float> silence(static_cast<size_t>(3 * rate), 0.0f);
    EXPECT_TRUE(BandFluxOnsetAnalysis().Analyze(silence.data(), silence.size(), rate, nullptr).empty());

    std::vector<float> tone(silence.size());
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * i / rate));
    const std::vector<Onset> onsets = BandFluxOnsetAnalysis().Analyze(tone.data(), tone.size(), rate, nullptr);
    ASSERT_EQ(onsets.size(), 1u);
    EXPECT_NEAR(onsets[0].time, 0.0f, 0.02f);

    EXPECT_TRUE(BandFluxOnsetAnalysis().Analyze(tone.data(), 100, rate, nullptr).size() <= 1u);     // shorter than a frame
    EXPECT_TRUE(BandFluxOnsetAnalysis().Analyze(tone.data(), tone.size(), 0, nullptr).empty());
}

// A note that fades in is found once, near where it begins rather than where it is loudest, and the next note of
// a legato line is found although the one before still sounds.
TEST(BandFluxOnsetAnalysis, LegatoNotesThatFadeInAreFoundWhereTheyBegin)
{
    const std::vector<float> starts = {0.5f, 1.4f, 2.1f, 3.2f, 3.9f, 4.8f};
    struct Case {
        int rate;
        float gain;
        float attack;
    };
    for (const Case c : {Case{22050, 1.0f, 0.08f}, Case{44100, 0.05f, 0.12f}, Case{48000, 2.0f, 0.08f}, Case{44100, 1.0f, 0.15f}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, gain " + std::to_string(c.gain) + ", attack " + std::to_string(c.attack));
        const std::vector<float> audio = LegatoNotes(c.rate, c.gain, c.attack, starts);
        const std::vector<Onset> onsets = BandFluxOnsetAnalysis().Analyze(audio.data(), audio.size(), c.rate, nullptr);
        ASSERT_EQ(onsets.size(), starts.size());
        for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(onsets[i].time, starts[i], 0.05f);
    }
}
