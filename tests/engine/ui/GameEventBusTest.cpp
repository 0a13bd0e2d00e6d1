#include "engine/ui/GameEventBus.h"

#include <string>
#include <type_traits>
#include <vector>
#include <gtest/gtest.h>

// A misspelt event must not compile: no text turns into a key on its own, and none read at run time at all.
static_assert(!std::is_convertible_v<const char*, GameEventKey>);
static_assert(!std::is_convertible_v<std::string_view, GameEventKey>);

namespace {

// The engine knows no game: these keys stand in for the game's constants.
constexpr GameEventKey NEXT_SONG{"next_song"};
constexpr GameEventKey SELECT_SONG{"select_song"};
constexpr GameEventKey NO_THANKS{"no_thanks"};
constexpr GameEventKey YOU_WIN{"you_win"};
constexpr GameEventKey NO_THANK_RESULT{"no_thank_result"};
constexpr GameEventKey A{"a"};
constexpr GameEventKey B{"b"};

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
        mHeard.push_back("first:" + std::string(e.key.Name()));
        if (e.key == NEXT_SONG) GameEventBus::Send(SELECT_SONG);
        if (e.key == NO_THANKS) {
            GameEventBus::Send(YOU_WIN);
            GameEventBus::Send(NO_THANK_RESULT);
        }
    });
    GameEventBus::AddListener([this](const GameEvent& e) { mHeard.push_back("second:" + std::string(e.key.Name())); });
    GameEventBus::Send(NEXT_SONG);
    GameEventBus::Send(NO_THANKS);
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
        mHeard.emplace_back(e.key.Name());
        if (e.key == A) {
            GameEventBus::RemoveListener(secondToken);     // removed before its turn: it hears nothing more
            GameEventBus::AddListener([&](const GameEvent&) { ++late; });
            GameEventBus::Send(B);
        }
    });
    secondToken = GameEventBus::AddListener([&](const GameEvent&) { ++second; });
    GameEventBus::Send(A);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(late, 1);                                    // added during "a": hears "b" only
    EXPECT_EQ(mHeard, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(GameEventBus::ListenerCount(), 2u);
}

TEST_F(GameEventBusTest, CarriesTheKeyAsSentAndTheSender)
{
    constexpr GameEventKey INIT_COMPLETED{"init_completed"};
    constexpr GameEventKey INIT_COMPLETED_CAPITALS{"Init_Completed"};
    std::vector<GameEvent> heard;
    GameEventBus::AddListener([&](const GameEvent& e) { heard.push_back(e); });
    auto* sender = reinterpret_cast<GameObject*>(0x1000);
    GameEventBus::Send(INIT_COMPLETED_CAPITALS, sender);
    GameEventBus::Send(INIT_COMPLETED);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].key.Name(), "Init_Completed");
    EXPECT_FALSE(heard[0].key == INIT_COMPLETED);          // no case folding: a listener compares exactly
    EXPECT_TRUE(heard[1].key == INIT_COMPLETED);
    EXPECT_EQ(heard[0].sender, sender);
    EXPECT_EQ(heard[1].sender, nullptr);
}
