// ScreenGraph — which game event hides and shows which views, as data: loaded from a JSON text, checked against
// the views and event names the game knows (anything unknown is a load error that lists every problem), then
// run by listening on the game-event bus while enabled. A transition may require one of its "from" views to be
// shown, so a repeated event (the start-up's "init_completed") acts once.
//
//   {"initial": ["Init"],
//    "transitions": [{"event": "init_completed", "from": ["Init"], "hide": ["Init"], "show": ["MainMenu"]}]}
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "engine/Component.h"

class GameObject;

struct ScreenTransition {
    std::string event;
    std::vector<std::string> from;     // empty: always; else at least one of them shown
    std::vector<std::string> hide;     // hidden first, then
    std::vector<std::string> show;
};

struct ScreenGraphData {
    std::vector<std::string> initial;
    std::vector<ScreenTransition> transitions;
};

class ScreenGraph : public Component {
public:
    using ViewList = std::vector<std::pair<std::string, GameObject*>>;

    // The graph, or nothing with one log line naming every problem (also given in `problems` when asked).
    static std::optional<ScreenGraphData> Parse(std::string_view json, const std::vector<std::string>& knownViews,
                                                const std::vector<std::string>& knownEvents,
                                                std::vector<std::string>* problems = nullptr);

    // The graph and the node of each view it names.
    void Setup(ScreenGraphData data, ViewList views);
    // Every view hidden but the initial ones, at once (no animation).
    void ShowInitial();
    GameObject* FindView(std::string_view name) const;
    // What the bus hands it; tests may call it directly.
    void OnGameEvent(std::string_view name);

    void OnEnable() override;
    void OnDisable() override;

private:
    ScreenGraphData mData;
    ViewList mViews;
    std::vector<const ScreenTransition*> mMatched;
    int mToken = 0;
};
