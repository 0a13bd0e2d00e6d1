#include "game/content/onset/OnsetAnalyzer.h"
#include <algorithm>
#include <new>
#include <stdexcept>
#include "engine/Log.h"

OnsetAnalyzer::OnsetAnalyzer() : mAnalysis(OnsetAnalysis::CreateDefault()) {}

OnsetAnalyzer::~OnsetAnalyzer() { Cancel(); }

std::vector<Onset> OnsetAnalyzer::AnalyzeClip(const AudioClip& clip, const OnsetAnalysis& analysis, const OnsetAnalysis::Progress& progress)
{
    const std::vector<float> mono = clip.MixDownToMono();
    std::vector<Onset> onsets = analysis.Analyze(mono.data(), mono.size(), clip.GetFrequency(), progress);
    std::stable_sort(onsets.begin(), onsets.end(), [](const Onset& a, const Onset& b) { return a.time < b.time; });
    return onsets;
}

void OnsetAnalyzer::Analyze(AudioClipPtr clip, int lengthSeconds)
{
    Cancel();
    mLengthSeconds = lengthSeconds;
    mDone = false;
    mData = OnsetAnalysisData();
    auto job = std::make_shared<Job>();
    mJob = job;
    if (!clip) {
        Log::Warning("OnsetAnalyzer: no clip to analyse");
        job->finished = true;                    // answered next frame, with no onsets
        return;
    }
    std::shared_ptr<const OnsetAnalysis> analysis = mAnalysis;
    mWorker = std::thread([job, clip = std::move(clip), analysis] {
        // Nothing may escape the thread, which would end the program: a clip too long for the memory the
        // analysis needs is an analysis that failed.
        try {
            job->onsets = AnalyzeClip(*clip, *analysis, [&job](float fraction) {
                job->progress = std::clamp(fraction, 0.0f, 1.0f);
                return !job->cancel.load();
            });
        } catch (const std::bad_alloc&) {
            job->onsets.clear();
            job->failure = "out of memory while analysing the clip";
        } catch (const std::length_error&) {
            job->onsets.clear();
            job->failure = "the clip is too long to analyse";
        }
        job->finished = true;
    });
}

float OnsetAnalyzer::GetProgress() const
{
    if (!mJob) return mDone ? 1.0f : 0.0f;
    return mDone ? 1.0f : mJob->progress.load();
}

void OnsetAnalyzer::Update()
{
    if (mDone || !mJob || !mJob->finished) return;
    if (mWorker.joinable()) mWorker.join();
    if (mJob->failure) Log::Warning("OnsetAnalyzer: ", mJob->failure);
    mData = mJob->failure ? OnsetAnalysisData::Failed() : OnsetAnalysisData(std::move(mJob->onsets));
    mJob.reset();
    mDone = true;
    onAnalysisInitialized.Raise(mData);
}

void OnsetAnalyzer::Cancel()
{
    if (mJob) mJob->cancel = true;
    // The worker checks the flag between short steps, so this wait is a few milliseconds at most.
    if (mWorker.joinable()) mWorker.join();
    mJob.reset();
    mDone = true;
}
