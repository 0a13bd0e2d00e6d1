/*
 * Turns the recorded frame samples into summary figures and a CSV file. Both read the samples
 * without changing them, so they can run in either order; the summary leaves out the warm-up
 * frames, while the CSV keeps them.
 */
#include "app/run/FrameTimes.h"

#include <algorithm>
#include <numeric>
#include <sstream>
#include "engine/Files.h"
#include "engine/Log.h"

namespace {
float Percentile(std::vector<float> values, double fraction)
{
    // The list is a by-value copy because nth_element reorders it. The index is capped at the last
    // element: 200 values at 0.99 give index 198, 50 give 49, the largest.
    if (values.empty()) return 0.0f;
    const size_t k = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

float Mean(const std::vector<float>& values)
{
    return values.empty() ? 0.0f : std::accumulate(values.begin(), values.end(), 0.0f) / static_cast<float>(values.size());
}
}

FrameTimes::Summary FrameTimes::Summarise() const
{
    Summary s;
    // The first frames build the scene and bake the glyphs: they say nothing about the steady frame.
    const size_t skip = std::min<size_t>(mSamples.size() / 20, 30);
    // A twentieth is skipped, at most 30: 200 samples lose 10, fewer than 20 lose none.
    std::vector<float> frame, logic, render;
    for (size_t i = skip; i < mSamples.size(); ++i) {
        frame.push_back(mSamples[i].frameMs);
        logic.push_back(mSamples[i].logicMs);
        render.push_back(mSamples[i].renderMs);
    }
    s.frames = static_cast<int>(frame.size());
    // The 0.0 start makes the sum run in double, so long runs don't lose precision.
    s.seconds = std::accumulate(frame.begin(), frame.end(), 0.0) / 1000.0;
    // With no samples the time is zero, and the rate stays 0 instead of dividing by it.
    s.fps = s.seconds > 0.0 ? s.frames / s.seconds : 0.0;
    s.p50FrameMs = Percentile(frame, 0.50);
    s.p99FrameMs = Percentile(frame, 0.99);
    s.meanLogicMs = Mean(logic);
    s.p99LogicMs = Percentile(logic, 0.99);
    s.meanRenderMs = Mean(render);
    s.p99RenderMs = Percentile(render, 0.99);
    return s;
}

bool FrameTimes::WriteCsv(const std::string& path) const
{
    std::ostringstream out;
    out << "frame,logic_ms,render_ms,frame_ms\n";
    for (size_t i = 0; i < mSamples.size(); ++i)
        out << i << ',' << mSamples[i].logicMs << ',' << mSamples[i].renderMs << ',' << mSamples[i].frameMs << '\n';
    if (!Files::WriteText(path, out.str())) {
        Log::Warning("FrameTimes: cannot write ", path);
        return false;
    }
    return true;
}
