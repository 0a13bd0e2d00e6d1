// MainScreens — the main scene's UI: one canvas holding every view (built by its own builder), the popup
// database with every popup registered, the screen graph read from resources/ScreenGraph.json and checked
// against the views and the game events, and the game-event listener. A graph that names an unknown view or
// event is a start-up error, not a silent no-op.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Calibration;
class Cheat;
class Canvas;
class ExitPrompt;
class FileBrowserControl;
class ImportPrompt;
class GameEventMgr;
class Ingame;
class Init;
class Loading;
class LuckyEvent;
class MainMenu;
class PopupDatabase;
class ProfileMgr;
class Reward;
class Scene;
class ScreenGraph;
class SettingsView;
class Shop;
class ShopMgr;
class SongMgr;
class YouLose;
class YouWin;

struct MainScreens {
    static constexpr const char* GRAPH_RESOURCE = "ScreenGraph";

    Canvas* MainCanvas = nullptr;
    PopupDatabase* Popups = nullptr;
    ScreenGraph* Graph = nullptr;
    GameEventMgr* Events = nullptr;
    ::Init* Init = nullptr;
    ::MainMenu* MainMenu = nullptr;
    ::ExitPrompt* ExitPrompt = nullptr;             // over the main menu, following the back key's flag
    ::Loading* Loading = nullptr;
    ::Ingame* Ingame = nullptr;
    ::YouWin* YouWin = nullptr;
    ::YouLose* YouLose = nullptr;
    ::Reward* Reward = nullptr;                     // the progress gift after a win
    ::Shop* Shop = nullptr;                         // the ball shop, from the main menu
    // Song import: the file browser and its two prompts, over the main menu.
    FileBrowserControl* FileBrowser = nullptr;
    ImportPrompt* SettingPermission = nullptr;
    ImportPrompt* DeleteSong = nullptr;
    ::SettingsView* Settings = nullptr;
    ::Calibration* Calibration = nullptr;
    ::LuckyEvent* LuckyEvent = nullptr;
    ::Cheat* Cheat = nullptr;                        // the testers' panel, over the main menu

    // The names a graph may use, as the builders name their views.
    static const std::vector<std::string>& ViewNames();
    static std::vector<std::string> EventNames();

    // Builds the canvas in `scene` with the graph `graphJson`; nothing (and `why`, also logged) when the graph
    // cannot be used. The scene's catalogue, profile and ball shop reach the views that read them.
    static std::optional<MainScreens> Build(Scene& scene, std::string_view graphJson, ::SongMgr* songs,
                                            ::ProfileMgr* profile, ::ShopMgr* shop, std::string* why = nullptr);
    // The packaged graph's text, or nothing (logged).
    static std::optional<std::string> LoadGraphText();
};
