/*
 * Reads a graph of screen changes from JSON and runs it, so that game events hide and show views.
 * Parse collects the problems it meets and returns data only when there are none. Setup stores
 * that data with the named views and has to come before ShowInitial, which sets the starting
 * state. Between OnEnable and OnDisable a listener passes event names to OnGameEvent, which picks
 * the matching transitions and applies them.
 */
#include "engine/ui/ScreenGraph.h"

#include <algorithm>
#include <sstream>
#include "engine/GameObject.h"
#include "engine/JsonValue.h"
#include "engine/Log.h"
#include "engine/ui/GameEventLink.h"
#include "engine/ui/View.h"

namespace {

using Json = JsonValue::Json;
constexpr int MAX_DEPTH = 8;

bool Known(const std::vector<std::string>& known, std::string_view name)
{
    return std::find(known.begin(), known.end(), name) != known.end();
}

// A list of view names at `member` of `j` (absent: empty); problems say where they were met.
std::vector<std::string> ReadViews(const Json& j, const char* member, const std::string& where,
                                   const std::vector<std::string>& knownViews, std::vector<std::string>& problems)
{
    std::vector<std::string> views;
    auto it = j.find(member);
    if (it == j.end()) return views;
    if (!it->is_array()) {
        problems.push_back(where + ": \"" + member + "\" is not a list of view names");
        return views;
    }
    for (const Json& item : *it) {
        if (!item.is_string()) {
            problems.push_back(where + ": \"" + member + "\" holds a value that is not a view name");
            // Reading goes on after a bad item, so one load reports the other mistakes too.
            continue;
        }
        const std::string name = item.get<std::string>();
        if (!Known(knownViews, name)) problems.push_back(where + ": unknown view \"" + name + "\"");
        // An unknown name is still added, which does no harm: the problem just noted keeps Parse
        // from returning the data.
        views.push_back(name);
    }
    return views;
}

} // namespace

// [SECTION] Loading

std::optional<ScreenGraphData> ScreenGraph::Parse(std::string_view json, const std::vector<std::string>& knownViews,
                                                  const std::vector<std::string>& knownEvents,
                                                  std::vector<std::string>* problemsOut)
{
    std::vector<std::string> problems;
    ScreenGraphData data;
    Json root;
    // Checked before parsing, so text nested deeper than MAX_DEPTH never reaches the parser.
    if (!JsonValue::IsShallow(json, MAX_DEPTH)) {
        problems.push_back("nested too deeply");
    } else {
        try {
            root = Json::parse(json);
        } catch (const Json::exception& e) {      // stays here: the caller sees a load error
            problems.push_back(std::string("not JSON (") + e.what() + ")");
        }
    }
    // Asked only when nothing failed earlier; after a failed parse the root is still null and
    // would be reported a second time.
    if (problems.empty() && !root.is_object()) problems.push_back("the graph is not an object");
    if (problems.empty()) {
        data.initial = ReadViews(root, "initial", "initial", knownViews, problems);
        // Unknown members count as problems, so a misspelt key stops the load instead of being
        // silently ignored.
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "initial" && it.key() != "transitions") problems.push_back("unknown member \"" + it.key() + "\"");
        auto transitions = root.find("transitions");
        if (transitions == root.end() || !transitions->is_array()) {
            problems.push_back("\"transitions\" is missing or not a list");
        } else {
            int index = 0;
            for (const Json& t : *transitions) {
                // Counted from 0, and before the object check, so the number matches the item's
                // place in the list even after a skipped one.
                std::string where = "transition " + std::to_string(index++);
                if (!t.is_object()) {
                    problems.push_back(where + ": not an object");
                    continue;
                }
                ScreenTransition transition;
                auto event = t.find("event");
                if (event == t.end() || !event->is_string()) {
                    problems.push_back(where + ": no event name");
                } else {
                    // From here on messages carry the event name as well, as in "transition 2
                    // (Name)".
                    transition.event = event->get<std::string>();
                    where += " (" + transition.event + ")";
                    if (!Known(knownEvents, transition.event))
                        problems.push_back(where + ": unknown event \"" + transition.event + "\"");
                }
                for (auto it = t.begin(); it != t.end(); ++it)
                    if (it.key() != "event" && it.key() != "from" && it.key() != "hide" && it.key() != "show")
                        problems.push_back(where + ": unknown member \"" + it.key() + "\"");
                // An absent "from" gives an empty list, which OnGameEvent takes as no condition at
                // all.
                transition.from = ReadViews(t, "from", where, knownViews, problems);
                transition.hide = ReadViews(t, "hide", where, knownViews, problems);
                transition.show = ReadViews(t, "show", where, knownViews, problems);
                data.transitions.push_back(std::move(transition));
            }
        }
    }
    // Copied, not moved, because the list is still needed below. On success the caller's list is
    // overwritten with an empty one.
    if (problemsOut) *problemsOut = problems;
    if (problems.empty()) return data;
    std::ostringstream line;
    line << "ScreenGraph: the graph is not loaded, " << problems.size() << (problems.size() == 1 ? " problem: " : " problems: ");
    for (size_t i = 0; i < problems.size(); ++i) line << (i ? "; " : "") << problems[i];
    Log::Warning(line.str());
    return std::nullopt;
}

// [SECTION] Running

void ScreenGraph::Setup(ScreenGraphData data, ViewList views)
{
    mData = std::move(data);
    mViews = std::move(views);
    // An event matches each transition at most once, so with this room mMatched need not grow
    // while events are handled.
    mMatched.reserve(mData.transitions.size());
}

GameObject* ScreenGraph::FindView(std::string_view name) const
{
    for (const auto& [viewName, object] : mViews)
        if (viewName == name) return object;
    return nullptr;
}

// Switches every listed view that has an object: on when its name is in the initial list, off
// otherwise. It uses SetActive directly, without View's show and hide calls.
void ScreenGraph::ShowInitial()
{
    for (const auto& [name, object] : mViews)
        if (object) object->SetActive(Known(mData.initial, name));
}

void ScreenGraph::OnGameEvent(std::string_view name)
{
    // Every condition is read before any transition acts: one event's transitions do not feed each other.
    mMatched.clear();
    for (const ScreenTransition& t : mData.transitions) {
        if (t.event != name) continue;
        // One shown view is enough: with "from" naming A and B, the transition runs when only B is
        // shown. A name with no object counts as not shown.
        const bool from = t.from.empty() || std::any_of(t.from.begin(), t.from.end(), [this](const std::string& v) {
                              const GameObject* object = FindView(v);
                              return object && View::IsObjectShown(*object);
                          });
        if (from) mMatched.push_back(&t);
    }
    // Transitions run in graph order, each hiding before it shows. A view named in both lists gets
    // its show call last, and a later transition can override an earlier one.
    for (const ScreenTransition* t : mMatched) {
        for (const std::string& v : t->hide)
            if (GameObject* object = FindView(v)) View::HideObject(*object);
        for (const std::string& v : t->show)
            if (GameObject* object = FindView(v)) View::ShowObject(*object);
    }
}

void ScreenGraph::OnEnable()
{
    // A token of 0 means not listening, so a repeated enable adds no second listener.
    if (mToken == 0) mToken = GameEventLink::Listen([this](std::string_view name) { OnGameEvent(name); });
}

// The listener holds `this`, so it must be removed here; the token goes back to 0 so that the next
// OnEnable listens again.
void ScreenGraph::OnDisable()
{
    if (mToken != 0) GameEventLink::Unlisten(mToken);
    mToken = 0;
}
