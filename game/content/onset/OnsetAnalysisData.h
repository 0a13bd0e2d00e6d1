// OnsetAnalysisData — the result of one analysis, as the analyser hands it to its subscribers.
#pragma once
#include <vector>
#include "game/content/onset/OnsetAnalysis.h"

class OnsetAnalysisData {
public:
    OnsetAnalysisData() = default;
    explicit OnsetAnalysisData(std::vector<Onset> onsets) : mOnsets(std::move(onsets)) {}
    // An analysis that could not finish (the worker ran out of memory): no onsets, and not to be taken for a
    // song without any.
    static OnsetAnalysisData Failed()
    {
        OnsetAnalysisData data;
        data.mFailed = true;
        return data;
    }
    bool IsFailed() const { return mFailed; }

    // Appends the onsets with start <= time <= end, in time order, to `out`.
    void GetOnsets(std::vector<Onset>& out, float start, float end) const
    {
        for (const Onset& onset : mOnsets)
            if (onset.time >= start && onset.time <= end) out.push_back(onset);
    }
    const std::vector<Onset>& GetAll() const { return mOnsets; }

private:
    std::vector<Onset> mOnsets;
    bool mFailed = false;
};
