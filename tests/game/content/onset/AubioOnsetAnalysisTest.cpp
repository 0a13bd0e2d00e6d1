/*
 * Runs onset detection on short recorded clips. The first test compares two ways of computing the
 * same aubio detection, and the second puts the aubio and band flux detectors through the same
 * checks of progress, early stop and empty input by way of their common OnsetAnalysis interface.
 */
#include "game/content/onset/AubioOnsetAnalysis.h"
#include <gtest/gtest.h>
#include "engine/audio/Mp3Decoder.h"
#include "game/content/onset/BandFluxOnsetAnalysis.h"
#include "game/content/onset/OnsetAnalyzer.h"

namespace {

const std::string AUDIO_DATA = std::string(TUMBLEROO_SOURCE_DIR) + "/tests/engine/audio/data/";

}  // namespace

// The phase-free chain claims to be aubio's specflux onset object minus the phases nobody reads.
TEST(AubioOnsetAnalysis, PhaseFreeSpecfluxFindsExactlyWhatTheOnsetObjectFinds)
{
    for (const char* file : {"plucks_44k_stereo.mp3", "tone_48k_stereo.mp3", "tone_22k_mono.mp3"}) {
        SCOPED_TRACE(file);
        AudioClipPtr clip = Mp3Decoder::DecodeFile(AUDIO_DATA + file);
        ASSERT_NE(clip, nullptr);
        // The same settings serve both runs, and only useOnsetObject is switched in between, so a
        // difference can come only from that choice.
        AubioOnsetAnalysis::Settings settings = AubioOnsetAnalysis::DefaultSettings();
        const std::vector<Onset> fast = OnsetAnalyzer::AnalyzeClip(*clip, AubioOnsetAnalysis(settings), nullptr);
        settings.useOnsetObject = true;
        const std::vector<Onset> reference = OnsetAnalyzer::AnalyzeClip(*clip, AubioOnsetAnalysis(settings), nullptr);
        ASSERT_EQ(fast.size(), reference.size());
        // Exact equality on purpose: the fast way has to give the same times, not merely close
        // ones.
        for (size_t i = 0; i < fast.size(); ++i) EXPECT_EQ(fast[i].time, reference[i].time);
    }
}

// Both detectors keep the progress contract the analyser's worker relies on.
TEST(AubioOnsetAnalysis, ProgressRunsToOneAndAFalseAnswerStopsEarly)
{
    AudioClipPtr clip = Mp3Decoder::DecodeFile(AUDIO_DATA + "plucks_44k_stereo.mp3");
    ASSERT_NE(clip, nullptr);
    const std::vector<float> mono = clip->MixDownToMono();
    const AubioOnsetAnalysis aubio;
    const BandFluxOnsetAnalysis bands;
    // The casts give both pointers one type, which the initializer list needs.
    for (const OnsetAnalysis* analysis : {static_cast<const OnsetAnalysis*>(&aubio), static_cast<const OnsetAnalysis*>(&bands)}) {
        SCOPED_TRACE(analysis == &aubio ? "aubio specflux" : "band flux");
        std::vector<float> seen;
        const std::vector<Onset> all = analysis->Analyze(mono.data(), mono.size(), clip->GetFrequency(), [&seen](float p) {
            // Kept in call order for the checks below; equal neighbours are allowed, a step back
            // is not.
            seen.push_back(p);
            return true;
        });
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_FLOAT_EQ(seen.back(), 1.0f);

        // Stopped after the first second: only what was found so far.
        const std::vector<Onset> early = analysis->Analyze(mono.data(), mono.size(), clip->GetFrequency(), [](float p) { return p < 0.25f; });
        EXPECT_LT(early.size(), all.size());
        for (const Onset& onset : early) EXPECT_LT(onset.time, 1.5f);

        EXPECT_TRUE(analysis->Analyze(nullptr, 0, 44100, nullptr).empty());
    }
}
