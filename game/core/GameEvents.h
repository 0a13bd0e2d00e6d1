// GameEvents — every game event of the screen flow as a named constant, so a misspelt event does not compile, and
// the lookup from an event's text to its constant for names read from data (unknown names are refused there).
#pragma once
#include <optional>
#include <string_view>
#include "engine/ui/GameEventKey.h"

namespace GameEvents {

// [SECTION] Sent by the views' buttons, handled by the game-event listener
inline constexpr GameEventKey SELECT_SONG{"select_song"};        // also sent by the code: starts a run
inline constexpr GameEventKey START_GAME{"start_game"};          // the notes are ready: the HUD replaces loading
inline constexpr GameEventKey YOU_WIN{"you_win"};                // the result view
inline constexpr GameEventKey YOU_LOSE{"you_lose"};              // the continue offer
inline constexpr GameEventKey RELOAD{"reload"};
inline constexpr GameEventKey CONTINUE{"continue"};
inline constexpr GameEventKey RETRY{"retry"};
inline constexpr GameEventKey NEXT_SONG{"next_song"};
inline constexpr GameEventKey NO_THANKS{"no_thanks"};
inline constexpr GameEventKey OPEN_REWARD{"open_reward"};
inline constexpr GameEventKey USE_REWARD{"use_reward"};
inline constexpr GameEventKey NEXT_REWARD{"next_reward"};
inline constexpr GameEventKey GET_DIAMOND{"get_diamond"};
inline constexpr GameEventKey GET_DIAMOND_MULTIPLY{"get_diamond_multiply"};
inline constexpr GameEventKey SHOW_CHALLENGE{"show_challenge"};
inline constexpr GameEventKey SHARE{"share"};
inline constexpr GameEventKey IMPORT_SONG{"import_song"};
inline constexpr GameEventKey DELETE_SONG{"delete_song"};
inline constexpr GameEventKey HOME{"home"};
inline constexpr GameEventKey HOME_LOADING{"home_loading"};
inline constexpr GameEventKey HOME_FINISH{"home_finish"};        // also sent by the back key on the result view
inline constexpr GameEventKey PRIVACY{"privacy"};
inline constexpr GameEventKey OPEN_GAME_SETTING{"open_game_setting"};

// [SECTION] Sent by the code for the screen graph
inline constexpr GameEventKey INIT_COMPLETED{"init_completed"};
inline constexpr GameEventKey CHECK_REWARD{"check_reward"};
inline constexpr GameEventKey CONTINUE_COMPLETED{"continue_completed"};
inline constexpr GameEventKey NO_THANK_RESULT{"no_thank_result"};
inline constexpr GameEventKey NO_THANK_REWARD{"no_thank_reward"};
inline constexpr GameEventKey SHOP_BACK{"shop_back"};
inline constexpr GameEventKey SHOW_IMPORT_SONG{"show_import_song"};
inline constexpr GameEventKey CLOSE_FILE_BROWSER{"close_file_browser"};
inline constexpr GameEventKey OPEN_SETTING_PERMISSION{"open_setting_permission"};
inline constexpr GameEventKey SHOW_DELETE_SONG{"show_delete_song"};
inline constexpr GameEventKey ENABLE_CHEAT{"enable_cheat"};

// [SECTION] Song import: the delete confirmation's cancel (its confirm sends "delete_song")
inline constexpr GameEventKey CLOSE_DELETE_SONG{"close_delete_song"};
// [SECTION] Desktop settings: the settings view and its way to the audio calibration
inline constexpr GameEventKey OPEN_SETTINGS{"open_settings"};          // the main menu's gear
inline constexpr GameEventKey CLOSE_SETTINGS{"close_settings"};        // its close button and the back key
inline constexpr GameEventKey OPEN_CALIBRATION{"open_calibration"};    // the settings view's calibrate button
// [SECTION] Audio sync: the calibration view (opened by "open_calibration" above)
inline constexpr GameEventKey CLOSE_CALIBRATION{"close_calibration"};   // its close button and the back key
// [SECTION] Lucky event: no code shows it; testers reach it with "show_lucky_event", its no-thanks and next
// buttons leave it with "close_lucky_event"
inline constexpr GameEventKey SHOW_LUCKY_EVENT{"show_lucky_event"};
inline constexpr GameEventKey CLOSE_LUCKY_EVENT{"close_lucky_event"};
// [SECTION] Ball shop: the main menu's shop button (its back button and the back key send "shop_back")
inline constexpr GameEventKey OPEN_SHOP{"open_shop"};
// [SECTION] Developer tools: the cheat panel (opened by "enable_cheat" above)
inline constexpr GameEventKey CLOSE_CHEAT{"close_cheat"};               // its close button and the back key

// Every constant above, in that order: what Find searches.
inline constexpr GameEventKey ALL[] = {
    SELECT_SONG, START_GAME, YOU_WIN, YOU_LOSE, RELOAD, CONTINUE, RETRY, NEXT_SONG, NO_THANKS, OPEN_REWARD,
    USE_REWARD, NEXT_REWARD, GET_DIAMOND, GET_DIAMOND_MULTIPLY, SHOW_CHALLENGE, SHARE, IMPORT_SONG, DELETE_SONG,
    HOME, HOME_LOADING, HOME_FINISH, PRIVACY, OPEN_GAME_SETTING,
    INIT_COMPLETED, CHECK_REWARD, CONTINUE_COMPLETED, NO_THANK_RESULT, NO_THANK_REWARD, SHOP_BACK, SHOW_IMPORT_SONG,
    CLOSE_FILE_BROWSER, OPEN_SETTING_PERMISSION, SHOW_DELETE_SONG, ENABLE_CHEAT,
    CLOSE_DELETE_SONG,
    OPEN_SETTINGS, CLOSE_SETTINGS, OPEN_CALIBRATION, CLOSE_CALIBRATION,
    SHOW_LUCKY_EVENT, CLOSE_LUCKY_EVENT,
    OPEN_SHOP,
    CLOSE_CHEAT,
};

// The constant whose text is `name`, compared exactly (letter case included); nothing for any other name.
std::optional<GameEventKey> Find(std::string_view name);

} // namespace GameEvents
