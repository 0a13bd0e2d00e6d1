// FrameTimes — per-frame wall-clock timings of the loop, logic and render apart, kept in memory (no allocation
// per frame once reserved) and written as CSV with a summary at the end of the run.
#pragma once
#include <string>
#include <vector>

class FrameTimes {
public:
    struct Sample {
        float logicMs = 0.0f;    // input to the end of LateUpdate and destruction
        float renderMs = 0.0f;   // gathering the scene, drawing, the 2D layer and the swap
        float frameMs = 0.0f;    // start of one frame to the start of the next
    };
    struct Summary {
        int frames = 0;
        double seconds = 0.0;
        double fps = 0.0;
        float p50FrameMs = 0.0f, p99FrameMs = 0.0f;
        float meanLogicMs = 0.0f, p99LogicMs = 0.0f;
        float meanRenderMs = 0.0f, p99RenderMs = 0.0f;
    };

    void Reserve(size_t frames) { mSamples.reserve(frames); }
    void Add(const Sample& sample) { mSamples.push_back(sample); }
    bool IsEmpty() const { return mSamples.empty(); }
    Summary Summarise() const;
    // False with a log line when the file cannot be written.
    bool WriteCsv(const std::string& path) const;

private:
    std::vector<Sample> mSamples;
};
