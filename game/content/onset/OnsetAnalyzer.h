// OnsetAnalyzer — the audio analysis component: analyses a clip on a worker thread, reports its progress as
// a property to poll once per frame, and raises onAnalysisInitialized on the main thread (in its Update)
// when the onsets are ready to query. One analysis at a time: a new one cancels the one running.
#pragma once
#include <atomic>
#include <memory>
#include <thread>
#include "engine/Component.h"
#include "engine/Notification.h"
#include "engine/audio/AudioClip.h"
#include "game/content/onset/OnsetAnalysis.h"
#include "game/content/onset/OnsetAnalysisData.h"

class OnsetAnalyzer : public Component {
public:
    Notification<OnsetAnalysisData&> onAnalysisInitialized;   // this analyser's subscribers, main thread

    OnsetAnalyzer();
    ~OnsetAnalyzer() override;

    void Update() override;
    void OnDestroy() override { Cancel(); }

    // Starts analysing the clip and returns at once. `lengthSeconds` is the clip's length as the caller counts
    // it (whole seconds); the whole clip is analysed all the same, so onsets in its last partial second count.
    void Analyze(AudioClipPtr clip, int lengthSeconds);
    int GetLengthSeconds() const { return mLengthSeconds; }
    float GetProgress() const;                    // 0–1
    bool IsDone() const { return mDone; }         // true once the result is handed over (or nothing runs)
    const OnsetAnalysisData& GetData() const { return mData; }

    void SetAnalysis(std::shared_ptr<const OnsetAnalysis> analysis) { mAnalysis = std::move(analysis); }

    // The one path from a clip to its onsets, shared with `songc analyze`: mixed down to mono, analysed
    // whole, in time order. Runs on the caller's thread.
    static std::vector<Onset> AnalyzeClip(const AudioClip& clip, const OnsetAnalysis& analysis, const OnsetAnalysis::Progress& progress);

private:
    struct Job {
        std::atomic<float> progress{0.0f};
        std::atomic<bool> cancel{false};
        std::atomic<bool> finished{false};
        std::vector<Onset> onsets;               // written by the worker before `finished`
        const char* failure = nullptr;           // likewise: why it could not finish (a literal, as memory may be short)
    };
    void Cancel();

    std::shared_ptr<const OnsetAnalysis> mAnalysis;
    std::shared_ptr<Job> mJob;
    std::thread mWorker;
    OnsetAnalysisData mData;
    bool mDone = true;
    int mLengthSeconds = 0;
};
