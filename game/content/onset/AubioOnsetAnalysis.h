// AubioOnsetAnalysis — OnsetAnalysis with aubio's onset detector: any of its methods, or by default a phase-free
// copy of its specflux chain. The game's detector is BandFluxOnsetAnalysis; this one stays as the reference the
// benchmarks and tests hold it against.
#pragma once
#include <string>
#include "game/content/onset/OnsetAnalysis.h"

class AubioOnsetAnalysis : public OnsetAnalysis {
public:
    struct Settings {
        std::string method;
        int window;               // FFT size in frames at 44.1 kHz; scaled with the rate
        int hop;                  // frames between analyses at 44.1 kHz; scaled with the rate
        float threshold;          // peak-picking threshold: higher finds fewer onsets
        float silenceDb;          // quieter frames never start an onset
        float minInterOnset;      // seconds; closer onsets are one
        bool useOnsetObject;      // specflux through aubio's onset object instead of our phase-free copy of it
    };
    static Settings DefaultSettings();

    AubioOnsetAnalysis() : mSettings(DefaultSettings()) {}
    explicit AubioOnsetAnalysis(Settings settings) : mSettings(std::move(settings)) {}

    std::vector<Onset> Analyze(const float* mono, size_t frames, int sampleRate, const Progress& progress) const override;
    const Settings& GetSettings() const { return mSettings; }

private:
    Settings mSettings;
};
