/*
 * Checks three pure helpers with tables of cases: a step towards a target, a Bezier curve over a
 * range of control values, and the parsing of hex colours. Each table mixes ordinary values with
 * the edges where a helper has to stop, fall back or reject its input. Nothing is shared between
 * the tests, and the case name or text is traced so that a failure tells which row it came from.
 */
#include "game/core/Utils.h"

#include <vector>
#include <gtest/gtest.h>

TEST(Utils, MoveToTargetStepsWithoutPassingTheTarget)
{
    // The sign of speed is ignored and the target gives the direction: from 0 towards 1 at -2 for
    // 0.25 gives 0.5. From 0.9 the same step would reach 1.4, so the result is held at 1.
    struct Case { const char* name; float value, target, speed, dt, expected; };
    const Case CASES[] = {
        {"negative speed still approaches", 0.0f, 1.0f, -2.0f, 0.25f, 0.5f},
        {"stops at the target from below", 0.9f, 1.0f, 2.0f, 0.25f, 1.0f},
        {"steps down from above", 1.0f, 0.0f, 2.0f, 0.25f, 0.5f},
        {"stops at the target from above", 0.2f, 0.0f, -4.0f, 0.25f, 0.0f},
        {"at the target stays", 3.0f, 3.0f, 5.0f, 1.0f, 3.0f},
        {"no time, no step", 0.0f, 1.0f, 2.0f, 0.0f, 0.0f},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(Utils::MoveToTarget(c.value, c.target, c.speed, c.dt), c.expected);
    }
}

TEST(Utils, BezierEvaluatesTheControlValues)
{
    const std::vector<float> one = {7.0f};
    const std::vector<float> two = {2.0f, 6.0f};
    const std::vector<float> meteor = {10.0f, 17.0f, 0.5f};
    const std::vector<float> cubic = {0.0f, 0.0f, 0.0f, 8.0f};
    // meteor with one extra value in front, so a range starting at index 1 must give the same
    // 11.125 as meteor alone.
    const std::vector<float> padded = {100.0f, 10.0f, 17.0f, 0.5f};

    struct Case { const char* name; float actual, expected; };
    // The curves are evaluated while the table is built. Both range ends are inclusive: indices 1
    // to 2 of padded give 0.5 * 10 + 0.5 * 17 = 13.5. A range that is empty, reversed or partly
    // outside the array gives 0 and is not cut down to the part that fits.
    const Case CASES[] = {
        {"one value at 0", Utils::Bezier(0.0f, one), 7.0f},
        {"one value at 0.7", Utils::Bezier(0.7f, one), 7.0f},
        {"two values are a line", Utils::Bezier(0.25f, two), 3.0f},
        {"three values", Utils::Bezier(0.5f, meteor), 11.125f},          // .25*10 + .5*17 + .25*.5
        {"three values at 0", Utils::Bezier(0.0f, meteor), 10.0f},
        {"three values at 1", Utils::Bezier(1.0f, meteor), 0.5f},
        {"t outside 0-1 extrapolates", Utils::Bezier(2.0f, meteor), -56.0f},  // 10 - 4*17 + 4*.5
        {"four values", Utils::Bezier(0.5f, cubic), 1.0f},              // t^3 * 8
        {"from i1 to the end", Utils::Bezier(0.5f, padded, 1), 11.125f},
        {"inner range", Utils::Bezier(0.5f, padded, 1, 2), 13.5f},
        {"i2 below i1", Utils::Bezier(0.5f, padded, 3, 2), 0.0f},
        {"i1 past the end", Utils::Bezier(0.5f, padded, 4), 0.0f},
        {"empty array", Utils::Bezier(0.5f, std::vector<float>{}), 0.0f},
        {"range past the end", Utils::Bezier(0.5f, padded, 2, 4), 0.0f},
        {"negative start", Utils::Bezier(0.5f, padded, -1, 1), 0.0f},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.actual, c.expected);
    }
}

TEST(Utils, HexToColorParsesColourTextsAndRejectsTheRest)
{
    // An expected value of {} is a default Color, the answer for each rejected text.
    struct Case { const char* text; Color expected; };
    // Hex 50 is 5 * 16 = 80, the alpha of the first case.
    constexpr float X80 = 80.0f / 255.0f;
    // Three, four, six or eight digits after the # are accepted, in either case. In the short
    // forms each digit is doubled: "#F0a" reads as FF, 00, AA, which is 255, 0, 170, and a missing
    // alpha means 1. Other lengths, spaces, signs and a missing or second # are rejected as a
    // whole, with no partly parsed colour.
    const Case CASES[] = {
        {"#FFFFFF50", {1.0f, 1.0f, 1.0f, X80}},
        {"#8E00FF", {142.0f / 255.0f, 0.0f, 1.0f, 1.0f}},
        {"#ffffff", {1.0f, 1.0f, 1.0f, 1.0f}},
        {"#888888", {136.0f / 255.0f, 136.0f / 255.0f, 136.0f / 255.0f, 1.0f}},
        {"#303030", {48.0f / 255.0f, 48.0f / 255.0f, 48.0f / 255.0f, 1.0f}},
        {"#555555", {85.0f / 255.0f, 85.0f / 255.0f, 85.0f / 255.0f, 1.0f}},
        {"#aBcDeF", {171.0f / 255.0f, 205.0f / 255.0f, 239.0f / 255.0f, 1.0f}},
        {"#12345678", {18.0f / 255.0f, 52.0f / 255.0f, 86.0f / 255.0f, 120.0f / 255.0f}},
        {"#F0a", {1.0f, 0.0f, 170.0f / 255.0f, 1.0f}},
        {"#1234", {17.0f / 255.0f, 34.0f / 255.0f, 51.0f / 255.0f, 68.0f / 255.0f}},
        {"", {}},
        {"#", {}},
        {"FFFFFF", {}},
        {"FFFFFF50", {}},
        {"#FFFFFG", {}},
        {"#FF FF FF", {}},
        {"#FFFFF", {}},
        {"#FFFFFFF", {}},
        {"#FFFFFFFFF", {}},
        {"#FF", {}},
        {" #FFFFFF", {}},
        {"#FFFFFF ", {}},
        {"#-FFFFF", {}},
        {"##FFFFFF", {}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.text);
        const Color color = Utils::HexToColor(c.text);
        EXPECT_FLOAT_EQ(color.r, c.expected.r);
        EXPECT_FLOAT_EQ(color.g, c.expected.g);
        EXPECT_FLOAT_EQ(color.b, c.expected.b);
        EXPECT_FLOAT_EQ(color.a, c.expected.a);
    }
}
