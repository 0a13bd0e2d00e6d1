// QualitySettings — the graphics quality levels the player's device (or the developer console) picks from: each
// level names how much of the world's detail the app draws. The top levels draw everything; lower ones drop the
// blob shadows and thin out the particles, for slow phones.
#pragma once
#include <array>
#include <string_view>

class QualitySettings {
public:
    struct Level {
        std::string_view name;
        bool shadows;            // the blob shadows under the ball and the obstacles
        int particleStride;      // every n-th particle is drawn
    };
    static constexpr std::array<Level, 6> LEVELS = {{
        {"Very Low", false, 4},
        {"Low", false, 2},
        {"Medium", true, 2},
        {"High", true, 1},
        {"Very High", true, 1},
        {"Ultra", true, 1},
    }};

    static int GetQualityLevel() { return sLevel; }
    // Out-of-range levels are clamped to the nearest one, as a phone's settings would.
    static void SetQualityLevel(int level)
    {
        sLevel = level < 0 ? 0 : level >= static_cast<int>(LEVELS.size()) ? static_cast<int>(LEVELS.size()) - 1 : level;
    }
    static const Level& Current() { return LEVELS[static_cast<size_t>(sLevel)]; }

private:
    static inline int sLevel = static_cast<int>(LEVELS.size()) - 1;
};
