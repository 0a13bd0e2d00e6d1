/*
 * Assembles the main scene's UI and wires it together. The graph text is parsed first against the
 * known view and event names, so a bad graph ends the build before anything is added to the scene.
 * After that the order matters: event listener, canvas, views from back to front, shared data
 * pointers, popups, and last the graph, which needs the finished views. The result is a plain
 * struct of raw pointers to components that live in the scene, so dropping it destroys no view.
 */
#include "game/screens/MainScreens.h"

#include <cctype>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/ScreenGraph.h"
#include "game/config/Init.h"
#include "game/core/GameEvents.h"
#include "game/data/TextResource.h"
#include "game/import/FileBrowserControl.h"
#include "game/import/ImportPrompts.h"
#include "game/screens/ExitPrompt.h"
#include "game/screens/Calibration.h"
#include "game/screens/Cheat.h"
#include "game/screens/GameEventMgr.h"
#include "game/screens/Ingame.h"
#include "game/screens/Loading.h"
#include "game/screens/LuckyEvent.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PopupGiveUp.h"
#include "game/screens/PopupLoading.h"
#include "game/screens/PopupRate.h"
#include "game/screens/PopupNewBall.h"
#include "game/screens/PopupNoDiamond.h"
#include "game/screens/Reward.h"
#include "game/screens/Shop.h"
#include "game/screens/PopupTutorial.h"
#include "game/session/PopupChallenge.h"
#include "game/screens/SettingsView.h"
#include "game/screens/SoundEffects.h"
#include "game/screens/StartupView.h"
#include "game/screens/YouLose.h"
#include "game/screens/YouWin.h"

namespace {

// Works on single bytes of its own copy, so the caller's string stays as it was: "Song 1" becomes
// "SONG 1". Multi-byte characters are not converted as whole letters.
std::string Upper(std::string text)
{
    // The inner cast matters because std::toupper is undefined for negative values other than EOF,
    // which a signed char gives for bytes above 127.
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

} // namespace

// Built on the first call and kept for the whole run, so the reference stays valid. These names
// must match the keys handed to Graph->Setup in Build: a new view needs an entry in both.
// ExitPrompt is in neither, so a graph cannot name it.
const std::vector<std::string>& MainScreens::ViewNames()
{
    static const std::vector<std::string> names = {"Init", "MainMenu", "Loading", "Ingame", "YouWin", "YouLose",
                                                    "Reward", "Shop", "FileBrowser", "SettingPermission", "DeleteSong",
                                                    "Settings", "Calibration", "LuckyEvent", "Cheat"};
    return names;
}

// Read from GameEvents::ALL on each call, so a key added to that table is accepted in graphs with
// no change here.
std::vector<std::string> MainScreens::EventNames()
{
    std::vector<std::string> names;
    for (const GameEventKey& key : GameEvents::ALL) names.emplace_back(key.Name());
    return names;
}

std::optional<std::string> MainScreens::LoadGraphText() { return TextResource::Load(GRAPH_RESOURCE); }

std::optional<MainScreens> MainScreens::Build(Scene& scene, std::string_view graphJson, ::SongMgr* songs,
                                              ::ProfileMgr* profile, ::ShopMgr* shop, std::string* why)
{
    std::vector<std::string> problems;
    std::optional<ScreenGraphData> graph = ScreenGraph::Parse(graphJson, ViewNames(), EventNames(), &problems);
    if (!graph) {
        std::string text = "the screen graph cannot be used: ";
        // Joins every problem into one message, with the separator before all but the first: "a"
        // and "b" give "a; b".
        for (size_t i = 0; i < problems.size(); ++i) text += (i ? "; " : "") + problems[i];
        if (why) *why = text;
        Log::Error("MainScreens: ", text);
        return std::nullopt;
    }

    MainScreens s;
    // The listener first: it hears every event from the first frame on.
    s.Events = scene.CreateGameObject("GameEventMgr")->AddComponent<GameEventMgr>();
    s.MainCanvas = Canvas::Create(scene, "MainCanvas");
    Transform& root = s.MainCanvas->GetTransform();
    // Drawn in this order: the start-up view above the others until it goes, the popups above all.
    s.MainMenu = MainMenu::Build(root);
    // A child of the menu instead of the canvas root, so it belongs to the menu's subtree and not
    // to the row of views.
    s.ExitPrompt = ExitPrompt::Build(s.MainMenu->GetTransform());
    s.Loading = Loading::Build(root);
    s.Ingame = Ingame::Build(root);
    s.YouWin = YouWin::Build(root);
    s.YouLose = YouLose::Build(root);
    s.Reward = Reward::Build(root);
    s.Shop = Shop::Build(root);
    s.FileBrowser = FileBrowserControl::Build(root);
    s.SettingPermission = ImportPrompt::BuildSettingPermission(root);
    s.DeleteSong = ImportPrompt::BuildDeleteSong(root);
    s.FileBrowser->ProfileMgr = profile;
    // Captures the menu pointer, not `s`, which is a local that is gone once Build returns. The
    // song is looked up at each call, so the text follows the latest choice; with no song
    // remembered it is empty.
    s.DeleteSong->MessageText = [menu = s.MainMenu] {
        const SongInfoPtr song = menu->GetSongToDelete();
        return song ? "Remove " + Upper(song->Name) + " from your list? The file stays where it is." : std::string();
    };
    s.Settings = SettingsView::Build(root);
    s.Calibration = Calibration::Build(root);
    s.LuckyEvent = LuckyEvent::Build(root);
    s.LuckyEvent->ShopMgr = shop;
    s.LuckyEvent->ProfileMgr = profile;
    s.Cheat = Cheat::Build(root);
    s.Cheat->ProfileMgr = profile;
    s.Init = StartupView::Build(root);
    s.MainMenu->SongMgr = songs;
    s.MainMenu->ProfileMgr = profile;
    s.Ingame->ShopMgr = shop;
    s.Shop->ShopMgr = shop;
    s.Shop->ProfileMgr = profile;
    s.Reward->ShopMgr = shop;
    s.Reward->ProfileMgr = profile;
    // Only sends the event; the button holds no pointer to the shop view.
    s.MainMenu->ShowShop = [] { GameEventMgr::SendEvent(GameEvents::OPEN_SHOP); };
    s.Init->SongMgr = songs;
    s.Init->ProfileMgr = profile;

    // Created after every view because later children of the root are drawn on top.
    RectTransform* popupRoot = Canvas::CreateNode("Popups", root);
    popupRoot->Stretch();
    s.Popups = popupRoot->GetGameObject().AddComponent<PopupDatabase>();
    PopupLoading::Register(*s.Popups);
    PopupGiveUp::Register(*s.Popups);
    PopupTutorial::Register(*s.Popups);
    PopupRate::Register(*s.Popups, profile);
    PopupChallenge::Register(*s.Popups);
    PopupNewBall::Register(*s.Popups);
    PopupNoDiamond::Register(*s.Popups);
    // Set here and not with the other pointers above, since the database did not exist yet.
    s.Ingame->Popups = s.Popups;
    s.YouWin->Popups = s.Popups;

    s.Graph = s.MainCanvas->GetGameObject().AddComponent<ScreenGraph>();
    s.Init->MainGraph = &s.MainCanvas->GetGameObject();
    // The parsed graph is moved out, so `graph` must not be read after this call.
    s.Graph->Setup(std::move(*graph), {{"Init", &s.Init->GetGameObject()},
                                       {"MainMenu", &s.MainMenu->GetGameObject()},
                                       {"Loading", &s.Loading->GetGameObject()},
                                       {"Ingame", &s.Ingame->GetGameObject()},
                                       {"YouWin", &s.YouWin->GetGameObject()},
                                       {"YouLose", &s.YouLose->GetGameObject()},
                                       {"Reward", &s.Reward->GetGameObject()},
                                       {"Shop", &s.Shop->GetGameObject()},
                                       {"FileBrowser", &s.FileBrowser->GetGameObject()},
                                       {"SettingPermission", &s.SettingPermission->GetGameObject()},
                                       {"DeleteSong", &s.DeleteSong->GetGameObject()},
                                       {"Settings", &s.Settings->GetGameObject()},
                                       {"Calibration", &s.Calibration->GetGameObject()},
                                       {"LuckyEvent", &s.LuckyEvent->GetGameObject()},
                                       {"Cheat", &s.Cheat->GetGameObject()}});
    // Comes after all the wiring, so the first view shown already has its data pointers, popups
    // and graph.
    s.Graph->ShowInitial();
    SoundEffects::Create(scene);
    return s;
}
