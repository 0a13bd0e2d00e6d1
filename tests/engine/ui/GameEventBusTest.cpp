#include "engine/ui/GameEventBus.h"

#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

class GameEventBusTest : public ::testing::Test {
protected:
    void TearDown() override { GameEventBus::Clear(); }
    std::vector<std::string> mHeard;
};

} // namespace

// "next_song" makes the session send "select_song"; every listener must hear "next_song" before anyone hears
// "select_song", or the graph and the listener would see the flow in different orders.
TEST_F(GameEventBusTest, EventsSentByAListenerWaitUntilTheCurrentOneReachedEveryone)
{
    GameEventBus::AddListener([this](const GameEvent& e) {
        mHeard.push_back("first:" + e.name);
        if (e.name == "next_song") GameEventBus::Send("select_song");
        if (e.name == "no_thanks") {
            GameEventBus::Send("you_win");
            GameEventBus::Send("no_thank_result");
        }
    });
    GameEventBus::AddListener([this](const GameEvent& e) { mHeard.push_back("second:" + e.name); });
    GameEventBus::Send("next_song");
    GameEventBus::Send("no_thanks");
    EXPECT_EQ(mHeard, (std::vector<std::string>{"first:next_song", "second:next_song", "first:select_song",
                                                "second:select_song", "first:no_thanks", "second:no_thanks",
                                                "first:you_win", "second:you_win", "first:no_thank_result",
                                                "second:no_thank_result"}));
}

TEST_F(GameEventBusTest, ListenersComeAndGoSafelyWhileAnEventIsDelivered)
{
    int late = 0;
    int second = 0;
    int secondToken = 0;
    GameEventBus::AddListener([&](const GameEvent& e) {
        mHeard.push_back(e.name);
        if (e.name == "a") {
            GameEventBus::RemoveListener(secondToken);     // removed before its turn: it hears nothing more
            GameEventBus::AddListener([&](const GameEvent&) { ++late; });
            GameEventBus::Send("b");
        }
    });
    secondToken = GameEventBus::AddListener([&](const GameEvent&) { ++second; });
    GameEventBus::Send("a");
    EXPECT_EQ(second, 0);
    EXPECT_EQ(late, 1);                                    // added during "a": hears "b" only
    EXPECT_EQ(mHeard, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(GameEventBus::ListenerCount(), 2u);
}

TEST_F(GameEventBusTest, CarriesTheNameAsSentAndTheSender)
{
    std::vector<GameEvent> heard;
    GameEventBus::AddListener([&](const GameEvent& e) { heard.push_back(e); });
    auto* sender = reinterpret_cast<GameObject*>(0x1000);
    GameEventBus::Send("Init_Completed", sender);
    GameEventBus::Send("init_completed");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].name, "Init_Completed");            // no case folding: the listener compares exactly
    EXPECT_EQ(heard[0].sender, sender);
    EXPECT_EQ(heard[1].sender, nullptr);
}
