#include "game/content/onset/BandFluxOnsetAnalysis.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace {

// Piano-like notes: a few harmonics that start at once and die away slowly, each still ringing when the
// next begins, after `lead` seconds of silence.
std::vector<float> Notes(int rate, float gain, float lead, const std::vector<float>& starts)
{
    // Leaves 1.5 s after the last start so that its decay is in the audio too.
    const float seconds = lead + starts.back() + 1.5f;
    std::vector<float> out(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f);
    const float pitches[] = {220.0f, 262.0f, 330.0f, 196.0f, 294.0f};
    for (size_t n = 0; n < starts.size(); ++n) {
        const size_t first = static_cast<size_t>((lead + starts[n]) * static_cast<float>(rate));
        const float f0 = pitches[n % 5];
        // Each note is added up to the end of the buffer, so later notes start on top of what
        // still rings. After 0.45 s a note is still at exp(-0.45 / 0.4), about a third of its
        // level.
        for (size_t i = first; i < out.size(); ++i) {
            const double t = static_cast<double>(i - first) / rate;
            double v = 0.0;
            for (int h = 1; h <= 6; ++h) v += std::sin(2.0 * std::numbers::pi * f0 * h * t) / h;
            // The level rises over the first 2 ms instead of jumping, then falls with a time
            // constant of 0.4 s.
            out[i] += static_cast<float>(gain * 0.3 * v * std::exp(-t / 0.4) * std::min(1.0, t / 0.002));
        }
    }
    return out;
}

// Bowed notes: the same harmonics fading in over `attack` seconds and held, each overlapping the next (legato),
// a step of a few semitones apart; the last sounds to the end of the clip. With `tremble`, each note swells and
// ebbs by that share of its level five and a half times a second, and its pitch wavers with it (a quarter
// semitone), as a player's vibrato does.
std::vector<float> LegatoNotes(int rate, float gain, float attack, const std::vector<float>& starts, float tremble = 0.0f)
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
            const double wave = std::sin(2.0 * std::numbers::pi * 5.5 * t);
            const double envelope = std::min(1.0, t / attack) * std::min(1.0, (end - starts[n] - t) / 0.08) * (1.0 + tremble * wave);
            // The phase of a pitch that wavers by a quarter semitone (0.0145 of it): f0 (t + 0.0145 (1 - cos wt) / w).
            const double phase = t - (tremble > 0.0f ? 0.0145 * (std::cos(2.0 * std::numbers::pi * 5.5 * t) - 1.0) / (2.0 * std::numbers::pi * 5.5) : 0.0);
            double v = 0.0;
            for (int h = 1; h <= 5; ++h) v += std::sin(2.0 * std::numbers::pi * pitches[n % 6] * h * phase) / h;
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
    // Gains run from 0.03 to 2.5, so a fixed loudness threshold would hardly suit them all. At 2.5
    // samples can pass 1.0, and nothing here clips them.
    for (const Case c : {Case{22050, 1.0f, 0.0f}, Case{44100, 1.0f, 0.0f}, Case{48000, 1.0f, 0.0f},
                         Case{22050, 0.03f, 2.0f}, Case{48000, 0.03f, 0.5f}, Case{44100, 2.5f, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, gain " + std::to_string(c.gain) + ", lead " + std::to_string(c.lead));
        const std::vector<float> audio = Notes(c.rate, c.gain, c.lead, starts);
        const std::vector<Onset> onsets = BandFluxOnsetAnalysis().Analyze(audio.data(), audio.size(), c.rate, nullptr);
        // Checked before the times, because the loop pairs onset i with start i.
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
    // The tone goes on for three seconds at one level, so a second onset would be a false one.
    ASSERT_EQ(onsets.size(), 1u);
    EXPECT_NEAR(onsets[0].time, 0.0f, 0.02f);

    EXPECT_TRUE(BandFluxOnsetAnalysis().Analyze(tone.data(), 100, rate, nullptr).size() <= 1u);     // shorter than a frame
    // A rate of zero gives no onsets even though there are samples.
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

// A held note that trembles (a wind player's vibrato: its level and pitch waver five times a second) is one
// onset, however long it is held, and the next note of the line is found (without the test against the last
// fifth of a second, every crest of the tremble was an onset).
TEST(BandFluxOnsetAnalysis, AHeldNoteThatTremblesIsOneOnset)
{
    const std::vector<float> starts = {0.5f, 2.3f, 4.1f};
    struct Case {
        int rate;
        float gain;
        float tremble;
    };
    for (const Case c : {Case{22050, 1.0f, 0.3f}, Case{44100, 2.0f, 0.5f}, Case{48000, 0.1f, 0.4f}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, gain " + std::to_string(c.gain) + ", tremble " + std::to_string(c.tremble));
        const std::vector<float> audio = LegatoNotes(c.rate, c.gain, 0.04f, starts, c.tremble);
        const std::vector<Onset> onsets = BandFluxOnsetAnalysis().Analyze(audio.data(), audio.size(), c.rate, nullptr);
        ASSERT_EQ(onsets.size(), starts.size());
        for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(onsets[i].time, starts[i], 0.05f);
    }
}

namespace {

// White noise from a fixed seed, so a test hears the same "drums" every run.
class Noise {
public:
    float Next()
    {
        mState = mState * 1664525u + 1013904223u;
        return static_cast<float>(mState >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t mState = 12345u;
};

}  // namespace

// Soft hats under a loud snare's decay barely move the bands, but they are hits a player hears: each is found.
TEST(BandFluxOnsetAnalysis, SoftHatsUnderALoudSnareAreFound)
{
    const int rate = 44100;
    const float beat = 0.46f;                    // a snare every beat, soft hats on the three sixteenths after it
    std::vector<float> audio(static_cast<size_t>(rate * 6), 0.0f);
    Noise noise;
    std::vector<float> hats;
    float previous = 0.0f;
    for (float bar = 0.5f; bar + beat < 5.0f; bar += beat) {
        for (int step = 0; step < 4; ++step) {
            const float at = bar + step * beat / 4.0f;
            const float gain = step == 0 ? 0.8f : 0.2f;
            const float decay = step == 0 ? 0.1f : 0.012f;
            if (step > 0) hats.push_back(at);
            for (size_t i = static_cast<size_t>(at * rate); i < audio.size(); ++i) {
                const float t = static_cast<float>(i) / rate - at;
                if (t > 6.0f * decay) break;
                // The hat is noise with its lows taken out (a first difference), the snare noise as it comes.
                const float white = noise.Next();
                const float sample = step == 0 ? white : white - previous;
                previous = white;
                audio[i] += gain * sample * std::exp(-t / decay);
            }
        }
    }
    const std::vector<Onset> onsets = BandFluxOnsetAnalysis().Analyze(audio.data(), audio.size(), rate, nullptr);
    const auto near = [](float at) { return [at](const Onset& o) { return std::fabs(o.time - at) <= 0.03f; }; };
    const size_t found = static_cast<size_t>(std::count_if(hats.begin(), hats.end(), [&](float hat) {
        return std::any_of(onsets.begin(), onsets.end(), near(hat));
    }));
    // The band rise alone finds two of the 27; the first hat after each snare is still under it.
    EXPECT_GE(found, hats.size() * 2 / 3) << found << " of " << hats.size() << " hats";
    for (const Onset& onset : onsets) {
        const bool hat = std::any_of(hats.begin(), hats.end(), [&](float h) { return std::fabs(onset.time - h) <= 0.03f; });
        const float beats = (onset.time - 0.5f) / beat;
        EXPECT_TRUE(hat || std::fabs(beats - std::round(beats)) * beat <= 0.03f) << "an onset at " << onset.time << " s";
    }
}

// What only changes a note's colour as it fades (a partial that was silent comes up, far below the note) is no
// onset; a soft intro before a loud part keeps its notes; a sound struck twice in quick succession (a music box)
// is one onset, at its first strike.
TEST(BandFluxOnsetAnalysis, OnlyWhatSoundsIsAnOnset)
{
    const int rate = 44100;
    {
        std::vector<float> audio = Notes(rate, 1.0f, 0.5f, {0.0f, 1.5f});
        const size_t release = static_cast<size_t>(1.1f * rate);            // between the notes
        for (size_t i = release; i < static_cast<size_t>(1.8f * rate); ++i) {
            const double t = static_cast<double>(i - release) / rate;
            audio[i] += static_cast<float>(0.003 * std::sin(2.0 * std::numbers::pi * 1760.0 * t) * std::min(1.0, t / 0.01));
        }
        const std::vector<Onset> onsets = BandFluxOnsetAnalysis().Analyze(audio.data(), audio.size(), rate, nullptr);
        ASSERT_EQ(onsets.size(), 2u);
        EXPECT_NEAR(onsets[1].time, 2.0f, 0.025f);
    }
    {
        const std::vector<float> starts = {0.0f, 0.6f, 1.3f, 1.9f, 2.6f, 3.2f};
        std::vector<float> audio = Notes(rate, 0.03f, 0.5f, {0.0f, 0.6f, 1.3f});
        const std::vector<float> loud = Notes(rate, 1.0f, 0.5f, {1.9f, 2.6f, 3.2f});
        audio.resize(std::max(audio.size(), loud.size()), 0.0f);
        for (size_t i = 0; i < loud.size(); ++i) audio[i] += loud[i];
        const std::vector<Onset> onsets = BandFluxOnsetAnalysis().Analyze(audio.data(), audio.size(), rate, nullptr);
        ASSERT_EQ(onsets.size(), starts.size());
        for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(onsets[i].time, 0.5f + starts[i], 0.025f);
    }
    {
        const std::vector<float> starts = {0.5f, 0.8f, 1.1f, 1.4f, 1.7f};
        const std::vector<float> first = Notes(rate, 0.2f, 0.0f, starts);
        std::vector<float> echo(starts.size());
        std::transform(starts.begin(), starts.end(), echo.begin(), [](float s) { return s + 0.045f; });
        const std::vector<float> second = Notes(rate, 1.0f, 0.0f, echo);
        std::vector<float> audio(std::max(first.size(), second.size()), 0.0f);
        for (size_t i = 0; i < first.size(); ++i) audio[i] += first[i];
        for (size_t i = 0; i < second.size(); ++i) audio[i] += second[i];
        const std::vector<Onset> onsets = BandFluxOnsetAnalysis().Analyze(audio.data(), audio.size(), rate, nullptr);
        ASSERT_EQ(onsets.size(), starts.size());
        for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(onsets[i].time, starts[i], 0.025f);
    }
}
