/*
 * Runs a screen graph described in JSON, in which game events hide and show named views, with
 * fades on those that carry a View component. The fixture makes one object for each known view,
 * parses the graph against the known view and event names, then gives both to a ScreenGraph
 * component and shows the initial view. Outcomes are read from which view objects are active, so a
 * test has to let the hide fade finish before it compares, unless the fade is its subject. The
 * last test calls Parse alone, with broken input, and needs no scene.
 */
#include "engine/ui/ScreenGraph.h"

#include <vector>
#include "common/UiFixture.h"
#include "engine/ui/GameEventLink.h"

namespace {

// Parse checks view names against this list, and Shown reports active views in this order, so an
// expected list with several views must follow it.
const std::vector<std::string> VIEWS = {"Init", "MainMenu", "Loading", "Ingame", "YouWin", "Shop"};
// Some of these, such as shop_back, are used by no transition below; sending one is valid and
// changes nothing.
const std::vector<std::string> EVENTS = {"init_completed", "select_song", "start_game", "you_win", "home",
                                         "shop_back", "show_shop", "retry"};

// Only init_completed has a "from" list, which ties it to the view being shown; the other
// transitions are not tied to one. The retry entry has no "show", so a transition may hide without
// showing anything.
constexpr const char* GRAPH = R"({
  "initial": ["Init"],
  "transitions": [
    {"event": "init_completed", "from": ["Init"], "hide": ["Init"], "show": ["MainMenu"]},
    {"event": "select_song", "hide": ["MainMenu", "YouWin"], "show": ["Loading"]},
    {"event": "start_game", "hide": ["Loading", "YouWin"], "show": ["Ingame"]},
    {"event": "you_win", "hide": ["Ingame"], "show": ["YouWin"]},
    {"event": "retry", "hide": ["YouWin"]},
    {"event": "home", "hide": ["Loading", "Ingame", "YouWin", "Shop"], "show": ["MainMenu"]}
  ]
})";

class ScreenGraphTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        ScreenGraph::ViewList views;
        for (const std::string& name : VIEWS) {
            RectTransform* rect = Canvas::CreateNode(name, Root());
            rect->Stretch();
            if (name != "Init") rect->GetGameObject().AddComponent<View>();   // the start-up view has no animation
            views.emplace_back(name, &rect->GetGameObject());
        }
        std::optional<ScreenGraphData> data = ScreenGraph::Parse(GRAPH, VIEWS, EVENTS);
        // A failed parse must stop here, since the optional is dereferenced next. A fatal failure
        // in SetUp also keeps the test body from running with a null graph.
        ASSERT_TRUE(data.has_value());
        mGraph = mScene->CreateGameObject("Graph")->AddComponent<ScreenGraph>();
        mGraph->Setup(std::move(*data), std::move(views));
        // Needs the data and views from Setup, as the initial list names the views to bring up.
        mGraph->ShowInitial();
    }

    // Goes by the active flag, so a view that is still fading out counts as shown.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        for (const std::string& name : VIEWS)
            if (mGraph->FindView(name)->IsActiveSelf()) shown.push_back(name);
        return shown;
    }
    // For tests that care about the settled state; the fade test sends through GameEventLink
    // directly so that it can stop midway.
    void Send(GameEventKey event)
    {
        GameEventLink::Send(event);
        Frames(12);                           // past the hide fade
    }

    ScreenGraph* mGraph = nullptr;
};

} // namespace

TEST_F(ScreenGraphTest, GameEventsHideAndShowViewsAsTheGraphSays)
{
    using Views = std::vector<std::string>;
    EXPECT_EQ(Shown(), Views{"Init"});
    Send(GameEventKey{"init_completed"});
    EXPECT_EQ(Shown(), Views{"MainMenu"});
    Send(GameEventKey{"select_song"});
    Send(GameEventKey{"init_completed"});                   // repeated start-up events act only from the start-up view
    EXPECT_EQ(Shown(), Views{"Loading"});
    Send(GameEventKey{"start_game"});
    Send(GameEventKey{"you_win"});
    EXPECT_EQ(Shown(), Views{"YouWin"});
    Send(GameEventKey{"select_song"});                      // from the result view, through the same loading view
    EXPECT_EQ(Shown(), Views{"Loading"});
    Send(GameEventKey{"home"});
    Send(GameEventKey{"shop_back"});                        // known, but not in the graph: nothing
    Send(GameEventKey{"Home"});                             // letter case counts
    EXPECT_EQ(Shown(), Views{"MainMenu"});

    mGraph->GetGameObject().SetActive(false); // a disabled graph stops listening
    Send(GameEventKey{"select_song"});
    EXPECT_EQ(Shown(), Views{"MainMenu"});
}

TEST_F(ScreenGraphTest, AViewFadesOutBeforeItIsDeactivatedAndCanBeCaughtOnItsWay)
{
    Send(GameEventKey{"init_completed"});
    GameObject* menu = mGraph->FindView("MainMenu");
    GameObject* loading = mGraph->FindView("Loading");
    GameEventLink::Send(GameEventKey{"select_song"});
    // Three frames leave both fades under way, where the twelve of Send would have finished the
    // hide.
    Frames(3);
    EXPECT_TRUE(menu->IsActiveSelf());        // still fading out, but no longer taking presses
    EXPECT_FALSE(View::IsObjectShown(*menu));
    EXPECT_FALSE(menu->GetComponent<CanvasGroup>()->BlocksRaycasts);
    EXPECT_TRUE(loading->IsActiveSelf());
    EXPECT_LT(loading->GetComponent<CanvasGroup>()->Alpha, 1.0f);
    // This transition hides Loading and shows MainMenu, so both fades turn round midway. The menu
    // must climb back to full alpha and must not be deactivated by the end of its first, abandoned
    // fade.
    GameEventLink::Send(GameEventKey{"home"});              // back before the fade has ended
    Frames(20);
    EXPECT_TRUE(menu->IsActiveSelf());
    EXPECT_FLOAT_EQ(menu->GetComponent<CanvasGroup>()->Alpha, 1.0f);
    EXPECT_FALSE(loading->IsActiveSelf());
}

TEST(ScreenGraphLoad, EveryUnknownNameOrBadShapeIsAProblemAndNothingLoads)
{
    // The problems are compared as a whole list, so their wording, number and order all matter to
    // callers of this table.
    struct Case { const char* name; const char* json; std::vector<std::string> problems; };
    // Transitions are numbered from 0. The second case shows that checking goes on after the first
    // problem: three bad names in three places give three entries, and the valid MainMenu beside
    // them gives none.
    const Case CASES[] = {
        {"unknown event", R"({"transitions": [{"event": "you_wni", "show": ["YouWin"]}]})",
         {"transition 0 (you_wni): unknown event \"you_wni\""}},
        {"unknown views in three places", R"({"initial": ["Splash"], "transitions": [
            {"event": "home", "from": ["Menu"], "show": ["MainMenu", "Shpo"]}]})",
         {"initial: unknown view \"Splash\"", "transition 0 (home): unknown view \"Menu\"",
          "transition 0 (home): unknown view \"Shpo\""}},
        {"misspelt member", R"({"transitions": [{"event": "home", "shwo": ["MainMenu"]}]})",
         {"transition 0 (home): unknown member \"shwo\""}},
        {"no event name", R"({"transitions": [{"show": ["MainMenu"]}, {"event": 3}]})",
         {"transition 0: no event name", "transition 1: no event name"}},
        {"views not a list", R"({"transitions": [{"event": "home", "show": "MainMenu"}]})",
         {"transition 0 (home): \"show\" is not a list of view names"}},
        {"no transitions", R"({"initial": []})", {"\"transitions\" is missing or not a list"}},
        {"not an object", R"([1, 2])", {"the graph is not an object"}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        EXPECT_FALSE(ScreenGraph::Parse(c.json, VIEWS, EVENTS, &problems).has_value());
        EXPECT_EQ(problems, c.problems);
    }
    std::vector<std::string> problems;
    EXPECT_FALSE(ScreenGraph::Parse("{\"transitions\": [", VIEWS, EVENTS, &problems).has_value());
    ASSERT_EQ(problems.size(), 1u);
    // Only the start of the message is fixed here; searching backwards from position 0 can match
    // nowhere else.
    EXPECT_EQ(problems[0].rfind("not JSON", 0), 0u);
    // The list still holds the "not JSON" entry, so finding it empty afterwards shows that Parse
    // clears what it is given.
    EXPECT_TRUE(ScreenGraph::Parse(GRAPH, VIEWS, EVENTS, &problems).has_value());
    EXPECT_TRUE(problems.empty());
}
