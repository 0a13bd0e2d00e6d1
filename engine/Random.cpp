/*
 * Draws integers and floats from one generator shared by the whole process, so each draw advances
 * the sequence for later callers.
 */
#include "engine/Random.h"

std::mt19937& Random::Engine()
{
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends, hence the minus one: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> draw(minInclusive, maxExclusive - 1);
    return draw(Engine());
}

float Random::Range(float minInclusive, float maxInclusive)
{
    if (maxInclusive <= minInclusive) return minInclusive;
    // uniform_real_distribution is half-open; widening to the next float makes the top value reachable.
    std::uniform_real_distribution<float> draw(minInclusive, std::nextafter(maxInclusive, maxInclusive + 1.0f));
    float value = draw(Engine());
    return value > maxInclusive ? maxInclusive : value;
}
