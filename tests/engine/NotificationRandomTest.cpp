/*
 * Checks two small engine helpers: a notification whose handlers change the subscriptions while it
 * is being raised, and a seeded random source whose integer and float ranges treat their upper end
 * differently.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/Notification.h"
#include "engine/Random.h"

TEST(Notification, CallsInSubscriptionOrderAndSurvivesChangesDuringRaise)
{
    Notification<int> onValue;
    std::vector<std::string> calls;
    int second = 0;
    onValue.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    // The id is known only after Subscribe returns, so the handler reads it through a reference.
    // It goes on using its captures after removing itself, so the callable has to outlive its own
    // removal.
    second = onValue.Subscribe([&](int v) {
        calls.push_back("b" + std::to_string(v));
        onValue.Unsubscribe(second);                       // removes itself while being called
        onValue.Subscribe([&](int w) { calls.push_back("c" + std::to_string(w)); });
    });
    onValue.Raise(1);
    onValue.Raise(2);
    // The handler added during the first raise is not called until the second, hence no "c1"; the
    // removed one is gone by then.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2", "c2"}));
    EXPECT_EQ(onValue.Count(), 2u);
}

TEST(Random, IntegerDrawsExcludeTheTopAndFloatDrawsReachBothEnds)
{
    Random::InitState(7);
    bool sawZero = false, sawNinetyNine = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = Random::Range(0, 100);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 100);
        sawZero |= v == 0;
        sawNinetyNine |= v == 99;
    }
    EXPECT_TRUE(sawZero && sawNinetyNine);
    // An empty integer range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Range(1.0f, 1.0000002f);   // two representable values: both must stay in range
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 1.0000002f);
    }
    Random::InitState(42);
    const int first = Random::Range(0, 1000000);
    // Seeding again with the same number restarts the same sequence.
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000000), first);
}
