/*
 * Checks the game event constants against a hand-written table that pairs each key with its text.
 * The first test goes from the table to the constants and to GameEvents::Find, and the second goes
 * from GameEvents::ALL back to the table, so together they catch a misspelled, missing, repeated
 * or extra event. The last test feeds Find near misses that must give no result. A new event
 * therefore needs a row in the table as well as an entry in ALL.
 */
#include "game/core/GameEvents.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <gtest/gtest.h>

namespace {

// The text is a separate literal rather than taken from the key, so changing a constant's spelling
// alone makes the tests fail.
struct Spelling {
    GameEventKey key;
    std::string_view text;
};

// Every game event of the screen flow, spelled as the views' buttons and the screen graph's data spell them.
constexpr Spelling SPELLINGS[] = {
    {GameEvents::SELECT_SONG, "select_song"},
    {GameEvents::START_GAME, "start_game"},
    {GameEvents::YOU_WIN, "you_win"},
    {GameEvents::YOU_LOSE, "you_lose"},
    {GameEvents::RELOAD, "reload"},
    {GameEvents::CONTINUE, "continue"},
    {GameEvents::RETRY, "retry"},
    {GameEvents::NEXT_SONG, "next_song"},
    {GameEvents::NO_THANKS, "no_thanks"},
    {GameEvents::OPEN_REWARD, "open_reward"},
    {GameEvents::USE_REWARD, "use_reward"},
    {GameEvents::NEXT_REWARD, "next_reward"},
    {GameEvents::GET_DIAMOND, "get_diamond"},
    {GameEvents::GET_DIAMOND_MULTIPLY, "get_diamond_multiply"},
    {GameEvents::SHOW_CHALLENGE, "show_challenge"},
    {GameEvents::SHARE, "share"},
    {GameEvents::IMPORT_SONG, "import_song"},
    {GameEvents::DELETE_SONG, "delete_song"},
    {GameEvents::HOME, "home"},
    {GameEvents::HOME_LOADING, "home_loading"},
    {GameEvents::HOME_FINISH, "home_finish"},
    {GameEvents::PRIVACY, "privacy"},
    {GameEvents::OPEN_GAME_SETTING, "open_game_setting"},
    {GameEvents::INIT_COMPLETED, "init_completed"},
    {GameEvents::CHECK_REWARD, "check_reward"},
    {GameEvents::CONTINUE_COMPLETED, "continue_completed"},
    {GameEvents::NO_THANK_RESULT, "no_thank_result"},
    {GameEvents::NO_THANK_REWARD, "no_thank_reward"},
    {GameEvents::SHOP_BACK, "shop_back"},
    {GameEvents::SHOW_IMPORT_SONG, "show_import_song"},
    {GameEvents::CLOSE_FILE_BROWSER, "close_file_browser"},
    {GameEvents::OPEN_SETTING_PERMISSION, "open_setting_permission"},
    {GameEvents::SHOW_DELETE_SONG, "show_delete_song"},
    {GameEvents::ENABLE_CHEAT, "enable_cheat"},
    {GameEvents::CLOSE_DELETE_SONG, "close_delete_song"},
    // desktop settings
    {GameEvents::OPEN_SETTINGS, "open_settings"},
    {GameEvents::CLOSE_SETTINGS, "close_settings"},
    {GameEvents::OPEN_CALIBRATION, "open_calibration"},
    {GameEvents::CLOSE_CALIBRATION, "close_calibration"},
    {GameEvents::SHOW_LUCKY_EVENT, "show_lucky_event"},
    {GameEvents::CLOSE_LUCKY_EVENT, "close_lucky_event"},
    // ball shop
    {GameEvents::OPEN_SHOP, "open_shop"},
    // developer tools
    {GameEvents::CLOSE_CHEAT, "close_cheat"},
};

} // namespace

TEST(GameEvents, EachConstantIsSpelledAsTheScreensSpellItAndFoundByItsText)
{
    for (const Spelling& s : SPELLINGS) {
        SCOPED_TRACE(std::string(s.text));
        EXPECT_EQ(s.key.Name(), s.text);
        const std::optional<GameEventKey> found = GameEvents::Find(s.text);
        // This has to stop the test, because the next line dereferences the optional. The rows
        // after a failing one are then not checked.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->Name(), s.text);
    }
}

// Find searches ALL: a constant missing there would be refused when read from data, a stray one accepted.
TEST(GameEvents, TheLookupListHoldsEveryConstantOnceAndNothingElse)
{
    std::set<std::string_view> texts;
    for (const GameEventKey& key : GameEvents::ALL) {
        SCOPED_TRACE(std::string(key.Name()));
        // The second member of insert's result is false when the name is already in the set, which
        // reveals a duplicate in ALL.
        EXPECT_TRUE(texts.insert(key.Name()).second) << "listed twice";
        // Rows are matched by key equality here, while the set above works on the names.
        const bool known =
            std::any_of(std::begin(SPELLINGS), std::end(SPELLINGS), [&](const Spelling& s) { return s.key == key; });
        EXPECT_TRUE(known) << "not a game event of the screen flow";
    }
    // The loop can't notice an event that ALL lacks, but the count can: with 43 rows in the table,
    // leaving one out of ALL gives 42 names.
    EXPECT_EQ(texts.size(), std::size(SPELLINGS));
}

TEST(GameEvents, NamesThatOnlyLookLikeAnEventAreRefused)
{
    // Covers changed case, a space at either end, a mere prefix, empty text and a dropped
    // underscore, so Find has to match the whole text exactly, without trimming or folding case.
    for (std::string_view name :
         {"Select_Song", "SELECT_SONG", "select_song ", " select_song", "select", "", "selectsong"}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_FALSE(GameEvents::Find(name).has_value());
    }
}
