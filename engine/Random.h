// Random — the game's uniform random numbers. Integer draws exclude the upper bound, float draws include both.
#pragma once
#include <cstdint>
#include <cmath>
#include <random>

class Random {
public:
    static void InitState(uint32_t seed) { Engine().seed(seed); }
    static int Range(int minInclusive, int maxExclusive);           // min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float Value() { return Range(0.0f, 1.0f); }
    // The whole generator, to put back later: a replay starts from a known state whatever was drawn between.
    static std::mt19937 GetState() { return Engine(); }
    static void SetState(const std::mt19937& state) { Engine() = state; }

private:
    static std::mt19937& Engine();
};
