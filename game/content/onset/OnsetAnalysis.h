// OnsetAnalysis — our interface to an onset detector: mono PCM in, the moments where a new sound starts out.
// BeatDetector's analyser and `songc analyze` both go through it, so a better detector replaces one class.
// Implementations are stateless between calls and safe to run on a worker thread.
#pragma once
#include <functional>
#include <memory>
#include <vector>

struct Onset {
    float time = 0.0f;        // seconds from the first sample
    float strength = 0.0f;    // the detector's own measure; only for display and tuning
};

class OnsetAnalysis {
public:
    // Called now and then with the fraction done, 0–1; answering false stops the analysis early (its
    // result is then what was found so far).
    using Progress = std::function<bool(float fraction)>;

    virtual ~OnsetAnalysis() = default;
    virtual std::vector<Onset> Analyze(const float* mono, size_t frames, int sampleRate, const Progress& progress) const = 0;

    // The detector the game uses.
    static std::unique_ptr<OnsetAnalysis> CreateDefault();
};
