// UiScript — index: [SECTION] Reading steps (a step's JSON to a Step), Loading, Life cycle, Frames (the input
// handed out), Steps (each action frame by frame), Finding nodes (views, popups, and what lies under a centre).
#include "game/screens/UiScript.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include "engine/Files.h"
#include "engine/JsonValue.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GameEventBus.h"
#include "engine/ui/Popup.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/View.h"
#include "game/core/GameEvents.h"
#include "game/screens/Calibration.h"
#include "game/screens/GameEventMgr.h"
#include "game/screens/HouseAd.h"

// [SECTION] Reading steps

namespace {

using Json = JsonValue::Json;

// Parsing checks the name alone; whether a source was registered for it through SetBot comes out
// when the step runs.
constexpr const char* BOT_KINDS[] = {"perfect", "random", "idle", "reckless", UiScript::BOT_OFF};

std::string Seconds(float seconds)
{
    char text[32];
    // %g drops trailing zeros, so a failure reads "within 5 s" for 5.0 and "within 0.25 s" for
    // 0.25.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Empty parts are kept, so that callers can refuse them: "Shop//Back" gives "Shop", "" and "Back",
// and an empty text gives one empty part.
std::vector<std::string> SplitPath(std::string_view text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = text.find('/', start);
        parts.emplace_back(text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

std::optional<glm::vec2> ReadPoint(const Json& j)
{
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return std::nullopt;
    return glm::vec2(j[0].get<float>(), j[1].get<float>());
}

// Zero passes here; an action that cannot work with it, such as drag, adds its own check.
std::optional<float> ReadSeconds(const Json& j)
{
    float seconds = 0.0f;
    if (!JsonValue::Read(j, seconds) || seconds < 0.0f) return std::nullopt;
    return seconds;
}

// The error text of the "key" action spells out the same names, so a new entry has to be added
// there too.
constexpr struct {
    const char* name;
    KEY key;
} KEY_NAMES[] = {{"Left", KEY::LEFT}, {"Right", KEY::RIGHT}, {"Up", KEY::UP}, {"Down", KEY::DOWN},
                 {"Enter", KEY::CONFIRM}, {"Pause", KEY::PAUSE}, {"Back", KEY::BACK},
                 {"`", KEY::CONSOLE}};

// One step from its object, or the reason it is not one (worded to follow the step's JSON).
std::optional<UiScript::Step> ParseStep(const Json& j, std::string& why)
{
    using ACTION = UiScript::ACTION;
    if (!j.is_object()) {
        why = "a step is an object such as {\"wait\": 1}";
        return std::nullopt;
    }
    UiScript::Step step;
    std::string action;
    // The one key besides "timeout" is the action, wherever it stands in the object. {"click":
    // "Shop/Back", "timeout": 3} is one action; {"wait": 1, "back": true} is refused as two.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "timeout") continue;
        if (!action.empty()) {
            why = "names two actions, " + Quote(action) + " and " + Quote(it.key());
            return std::nullopt;
        }
        action = it.key();
    }
    if (action.empty()) {
        why = "names no action (wait, waitEvent, click, back, key, drag, screenshot, bot, tapBeats, expectSetting, send, popup)";
        return std::nullopt;
    }
    const Json& value = j[action];
    const bool timed = action == "waitEvent" || action == "click";
    if (j.contains("timeout") && !timed) {
        why = "\"timeout\" goes with waitEvent and click only";
        return std::nullopt;
    }
    if (timed) {
        // Step.seconds has a different meaning per action: the longest wait for click and
        // waitEvent, the length for wait and drag.
        step.seconds = action == "click" ? UiScript::DEFAULT_CLICK_TIMEOUT : UiScript::DEFAULT_EVENT_TIMEOUT;
        if (j.contains("timeout")) {
            const std::optional<float> timeout = ReadSeconds(j["timeout"]);
            if (!timeout) {
                why = "\"timeout\" takes seconds, a number of at least 0";
                return std::nullopt;
            }
            step.seconds = *timeout;
        }
    }

    if (action == "wait") {
        const std::optional<float> seconds = ReadSeconds(value);
        if (!seconds) {
            why = "\"wait\" takes seconds, a number of at least 0";
            return std::nullopt;
        }
        step.action = ACTION::WAIT;
        step.seconds = *seconds;
    } else if (action == "waitEvent" || action == "send") {
        // The name is resolved while parsing, so a misspelt event stops the script from loading
        // instead of running into a timeout later.
        std::optional<GameEventKey> key;
        if (value.is_string()) key = GameEvents::Find(value.get<std::string>());
        if (!key) {
            why = Quote(action) + " names no game event there is: " + JsonValue::Describe(value);
            return std::nullopt;
        }
        step.action = action == "send" ? ACTION::SEND : ACTION::WAIT_EVENT;
        step.event = key;
    } else if (action == "popup") {
        if (!value.is_string() || value.get<std::string>().empty()) {
            why = "\"popup\" takes a popup's name";
            return std::nullopt;
        }
        step.action = ACTION::POPUP;
        step.text = value.get<std::string>();
    } else if (action == "click") {
        // A value that is not a string leaves the path empty, and the size check below then
        // refuses it together with paths that name a view but no node.
        if (value.is_string()) step.path = SplitPath(value.get<std::string>());
        const bool emptyPart = std::any_of(step.path.begin(), step.path.end(), [](auto& p) { return p.empty(); });
        if (step.path.size() < 2 || emptyPart) {
            why = "\"click\" takes \"View/Node\" (or \"View/Node/Child\"), not " + JsonValue::Describe(value);
            return std::nullopt;
        }
        step.action = ACTION::CLICK;
    } else if (action == "back") {
        if (value != Json(true)) {
            why = "\"back\" takes true";
            return std::nullopt;
        }
        step.action = ACTION::BACK;
    } else if (action == "key") {
        const std::string name = value.is_string() ? value.get<std::string>() : std::string();
        const auto found = std::find_if(std::begin(KEY_NAMES), std::end(KEY_NAMES), [&](auto& k) { return name == k.name; });
        if (found == std::end(KEY_NAMES)) {
            why = "\"key\" takes \"Left\", \"Right\", \"Up\", \"Down\", \"Enter\", \"Pause\", \"Back\" or \"`\", not " +
                  JsonValue::Describe(value);
            return std::nullopt;
        }
        step.action = ACTION::KEY;
        // Kept as a bit mask, because Poll merges it with the keys held by hand.
        step.keys = KeyBit(found->key);
    } else if (action == "drag") {
        std::optional<glm::vec2> from, to;
        std::optional<float> seconds;
        bool extra = false;
        if (value.is_object()) {
            if (value.contains("from")) from = ReadPoint(value["from"]);
            if (value.contains("to")) to = ReadPoint(value["to"]);
            if (value.contains("seconds")) seconds = ReadSeconds(value["seconds"]);
            for (auto it = value.begin(); it != value.end(); ++it)
                extra = extra || (it.key() != "from" && it.key() != "to" && it.key() != "seconds");
        }
        // Zero seconds is refused because RunDrag divides the elapsed time by it.
        if (!from || !to || !seconds || *seconds <= 0.0f || extra) {
            why = "\"drag\" takes {\"from\": [x, y], \"to\": [x, y], \"seconds\": more than 0}";
            return std::nullopt;
        }
        step.action = ACTION::DRAG;
        step.from = *from;
        step.to = *to;
        step.seconds = *seconds;
    } else if (action == "screenshot") {
        if (!value.is_string() || value.get<std::string>().empty()) {
            why = "\"screenshot\" takes a file path";
            return std::nullopt;
        }
        step.action = ACTION::SCREENSHOT;
        step.text = value.get<std::string>();
    } else if (action == "bot") {
        const std::string kind = value.is_string() ? value.get<std::string>() : std::string();
        if (std::find(std::begin(BOT_KINDS), std::end(BOT_KINDS), kind) == std::end(BOT_KINDS)) {
            why = "\"bot\" takes \"perfect\", \"random\", \"idle\" or \"off\", not " + JsonValue::Describe(value);
            return std::nullopt;
        }
        step.action = ACTION::BOT;
        step.text = kind;
    } else if (action == "tapBeats") {
        // The order of the tests matters: each value's presence and type are checked before it is
        // read. The sign of lateMs is free, so a negative value asks for taps ahead of the click.
        const bool shaped = value.is_object() && value.contains("node") && value["node"].is_string() &&
                            value.contains("count") && value["count"].is_number_integer() && value["count"].get<int>() > 0 &&
                            (!value.contains("lateMs") || value["lateMs"].is_number()) && value.size() <= 3;
        if (shaped) step.path = SplitPath(value["node"].get<std::string>());
        const bool emptyPart = std::any_of(step.path.begin(), step.path.end(), [](auto& p) { return p.empty(); });
        if (!shaped || step.path.size() < 2 || emptyPart) {
            why = "\"tapBeats\" takes {\"node\": \"View/Node\", \"count\": more than 0, \"lateMs\": milliseconds}";
            return std::nullopt;
        }
        step.action = ACTION::TAP_BEATS;
        step.count = value["count"].get<int>();
        step.lateMs = value.contains("lateMs") ? value["lateMs"].get<float>() : 0.0f;
        // This is how long RunTapBeats puts up with no track being heard, not a limit on the
        // tapping. The "timeout" key is refused for this action, so the default stands.
        step.seconds = UiScript::DEFAULT_EVENT_TIMEOUT;
    } else if (action == "expectSetting") {
        const bool shaped = value.is_object() && value.size() == 3 && value.contains("key") && value["key"].is_string() &&
                            value.contains("min") && value["min"].is_number_integer() && value.contains("max") &&
                            value["max"].is_number_integer();
        if (!shaped || value["key"].get<std::string>().empty()) {
            why = "\"expectSetting\" takes {\"key\": \"name\", \"min\": integer, \"max\": integer}";
            return std::nullopt;
        }
        step.action = ACTION::EXPECT_SETTING;
        step.text = value["key"].get<std::string>();
        step.min = value["min"].get<int>();
        step.max = value["max"].get<int>();
    } else {
        why = "no action is called " + Quote(action) + " (wait, waitEvent, click, back, key, drag, screenshot, bot, tapBeats, expectSetting, send, popup)";
        return std::nullopt;
    }
    // The step's own JSON is kept so that Fail can quote it beside the step's number.
    step.json = JsonValue::Dump(j);
    return step;
}

bool IsAtOrUnder(const GameObject* hit, const GameObject& node)
{
    // Climbs from the hit object to the root, so a press that lands on a button's label counts as
    // landing on the button. A null hit gives false.
    for (const Transform* at = hit ? &hit->GetTransform() : nullptr; at; at = at->GetParent())
        if (&at->GetGameObject() == &node) return true;
    return false;
}

// A name ending in '*' stands for every name that begins with the rest.
bool NameMatches(std::string_view actual, std::string_view wanted)
{
    // "Ball_*" matches "Ball_spider", and "*" alone matches every name. A name shorter than the
    // prefix is safe to cut, as substr clamps the length, and simply compares unequal.
    if (!wanted.empty() && wanted.back() == '*') return actual.substr(0, wanted.size() - 1) == wanted.substr(0, wanted.size() - 1);
    return actual == wanted;
}

// The first active descendant of `root` called `name`, depth first.
GameObject* FindActiveDescendant(GameObject& root, std::string_view name)
{
    for (Transform* child : root.GetTransform().GetChildren()) {
        GameObject& object = child->GetGameObject();
        // Skipping an inactive object skips its whole subtree, so a node that is active itself but
        // sits under a hidden parent is not found.
        if (!object.IsActiveSelf() || object.IsDestroyed()) continue;
        // The child is tested before its own descendants, and those before the next sibling. With
        // several matches, the order of the children therefore decides which one is taken.
        if (NameMatches(object.GetName(), name)) return &object;
        if (GameObject* found = FindActiveDescendant(object, name)) return found;
    }
    return nullptr;
}

} // namespace

// [SECTION] Loading

std::optional<std::vector<UiScript::Step>> UiScript::Parse(std::string_view json, std::string& error)
{
    std::string why;
    const std::optional<Json> root = JsonValue::Parse(json, why);
    if (!root) {
        error = "the script " + why;
        return std::nullopt;
    }
    if (!root->is_array()) {
        error = "the script is a list of steps, [{\"wait\": 1}, ...], not " + JsonValue::Describe(*root);
        return std::nullopt;
    }
    std::vector<Step> steps;
    // All or nothing: the first bad step drops the ones already read. Steps count from 1 in
    // messages, so a mistake at i = 0 is reported as step 1, the same numbering Fail uses.
    for (size_t i = 0; i < root->size(); ++i) {
        std::optional<Step> step = ParseStep((*root)[i], why);
        if (!step) {
            error = "step " + std::to_string(i + 1) + " " + JsonValue::Dump((*root)[i]) + ": " + why;
            return std::nullopt;
        }
        steps.push_back(std::move(*step));
    }
    return steps;
}

std::optional<std::vector<UiScript::Step>> UiScript::Load(const std::string& path, std::string& error)
{
    const std::optional<std::string> text = Files::ReadText(path);
    if (!text) {
        error = path + ": " + Files::WhyUnreadable(path);
        return std::nullopt;
    }
    std::optional<std::vector<Step>> steps = Parse(*text, error);
    if (!steps) error = path + ": " + error;
    return steps;
}

// [SECTION] Life cycle

UiScript::UiScript(std::vector<Step> steps) : mSteps(std::move(steps))
{
    // Events are collected from construction on, not just while a waitEvent runs, so one sent
    // during an earlier step is not missed. The callback holds this object's address, which is why
    // the destructor has to remove it.
    mListener = GameEventBus::AddListener([this](const GameEvent& event) { mHeard.push_back(event.key); });
    // Without this, Advance would read the first step of an empty list.
    if (mSteps.empty()) mState = STATE::DONE;
}

UiScript::~UiScript() { GameEventBus::RemoveListener(mListener); }

// The pointer is stored as it is, so the source has to live for as long as the script may poll it.
// If a kind is registered twice, the later source wins, because the bot step's search runs to the
// end of the list.
void UiScript::SetBot(std::string kind, InputSource* source) { mBots.emplace_back(std::move(kind), source); }

// [SECTION] Frames

void UiScript::Poll(InputFrame& frame)
{
    // The window's own events (its close button, a key pressed by hand) still arrive.
    uint32_t baseKeys = 0;
    // The base fills the frame first. The pointer fields and backDown are then replaced below,
    // while its held keys are merged with the script's.
    if (mBase) {
        mBase->Poll(frame);
        baseKeys = frame.keysHeld;
    }
    // With neither a step nor a bot in charge, the pointer is up at its last position, so a press
    // still held when control ends becomes a release there.
    Pointer pointer{false, mPosition, false};
    // A step in control comes before the bot, which is not polled meanwhile and so does not play
    // on unseen during a click or drag.
    if (mControl) {
        pointer = mNext;
    } else if (mBot) {
        mBot->Poll(mBotFrame);
        pointer = {mBotFrame.pointerHeld, mBotFrame.position, false};
    }
    // Edges come from what this source handed out last, whoever decided it: a bot's press handed over to a
    // click is released first (see RunClick), never turned into a press that began elsewhere.
    frame.pointerDown = pointer.held && !mHeld;
    // Each press gives one down and one up edge: held over three polls and then let go,
    // pointerDown is true on the first and pointerUp on the fourth.
    frame.pointerUp = !pointer.held && mHeld;
    frame.pointerHeld = pointer.held;
    frame.position = pointer.position;
    frame.touchCount = pointer.held ? 1 : 0;
    frame.backDown = pointer.back;
    frame.keysHeld = baseKeys | pointer.keys;
    mHeld = pointer.held;
    mPosition = pointer.position;
}

void UiScript::Advance(float unscaledDeltaTime)
{
    // Steps leave their input in mNext and Poll hands it out, so the phases count on one Poll
    // between two calls of Advance. Two calls in a row would overwrite a press before anyone saw
    // it.
    float dt = unscaledDeltaTime;
    // Steps that finish at once run on into the next within the same call: a send followed by a
    // one-second wait starts the wait straight away, with nothing yet on its clock. A failing step
    // returns false and leaves the loop.
    while (mState == STATE::RUNNING) {
        if (!RunStep(mSteps[mIndex], dt)) break;
        dt = 0.0f;                        // the next step starts counting from the next frame
        NextStep();
    }
}

const std::string* UiScript::GetPendingScreenshot() const
{
    // Points into the current step, so the path is to be used before the script moves on. It turns
    // null as soon as the result is reported.
    return mState == STATE::RUNNING && mShotPending ? &mSteps[mIndex].text : nullptr;
}

void UiScript::OnScreenshotWritten(bool written)
{
    mShotPending = false;
    // Three states matter to the waiting step: unset means not written yet, true lets it finish
    // and false fails it.
    mShotWritten = written;
}

// [SECTION] Steps

bool UiScript::RunStep(const Step& step, float dt)
{
    switch (step.action) {
    case ACTION::WAIT:
        mElapsed += dt;
        return mElapsed >= step.seconds;
    case ACTION::WAIT_EVENT:
        // An event that came before this step began counts too, since a click may send it at once.
        // A match clears everything heard: if A and B both came before a wait for A, a following
        // wait for B needs a new B.
        if (std::find(mHeard.begin(), mHeard.end(), *step.event) != mHeard.end()) {
            mHeard.clear();
            return true;
        }
        mElapsed += dt;
        if (mElapsed >= step.seconds)
            Fail("no \"" + std::string(step.event->Name()) + "\" within " + Seconds(step.seconds) + " s");
        return false;
    case ACTION::CLICK:
        return RunClick(step, dt);
    case ACTION::BACK:
        if (mPhase == 0) {
            mControl = true;
            // The back press lasts one poll, because NextStep gives up control when the next call
            // finishes the step.
            mNext = {false, mPosition, true};
            mPhase = 1;
            return false;
        }
        return true;                      // the frame with the key down has run
    case ACTION::KEY:
        // Down for a frame, then up for one: two key steps in a row are two presses.
        mControl = true;
        if (mPhase == 0) mNext = {false, mPosition, false, step.keys};
        else mNext = {false, mPosition, false, 0};
        // Traced over three calls: phase 0 sets the key down, phase 1 sets it up, and phase 2
        // returns true once the released frame has been handed out.
        return mPhase++ == 2;
    case ACTION::DRAG:
        return RunDrag(step, dt);
    case ACTION::SCREENSHOT:
        if (mPhase == 0) {
            // A bare file name has an empty parent path and needs no folder.
            const std::filesystem::path folder = std::filesystem::path(step.text).parent_path();
            if (!folder.empty() && !Files::CreateDirectories(folder.string())) {
                Fail("cannot make the folder " + folder.string());
                return false;
            }
            // From here GetPendingScreenshot offers the path, and OnScreenshotWritten brings the
            // answer. Any earlier answer is cleared first, or it would be taken for this
            // picture's.
            mShotPending = true;
            mShotWritten.reset();
            mPhase = 1;
            return false;
        }
        if (!mShotWritten) return false;  // the app writes it after this frame's draw
        if (!*mShotWritten) Fail("the screenshot could not be written to " + step.text);
        return *mShotWritten;
    case ACTION::BOT:
        // The old bot is dropped before the search, so "off" has nothing more to do and a kind
        // without a source leaves no bot running. The chosen bot stays on through later steps
        // until another bot step.
        mBot = nullptr;
        if (step.text == BOT_OFF) return true;
        for (const auto& [kind, source] : mBots)
            if (kind == step.text) mBot = source;
        if (!mBot) Fail("this game has no " + step.text + " bot");
        // A fresh frame keeps a press of the previous bot from being carried into the new one's
        // input.
        mBotFrame = InputFrame{};
        return mBot != nullptr;
    case ACTION::TAP_BEATS:
        return RunTapBeats(step, dt);
    case ACTION::SEND:
        GameEventMgr::SendEvent(*step.event);
        return true;
    case ACTION::POPUP: {
        PopupDatabase* popups = SceneManager::FindObjectOfType<PopupDatabase>();
        if (!popups || !popups->IsRegistered(step.text)) {
            Fail("there is no popup " + Quote(step.text));
            return false;
        }
        popups->Show(step.text);
        return true;
    }
    case ACTION::EXPECT_SETTING: {
        const SettingsStore& store = SettingsStore::Default();
        // A missing key fails with its own message before any value is read. The range includes
        // both ends, so min 3 and max 3 demand exactly 3.
        if (!store.HasKey(step.text)) {
            Fail("the setting " + Quote(step.text) + " is not set");
            return false;
        }
        const int value = store.GetInt(step.text);
        if (value < step.min || value > step.max)
            Fail("the setting " + Quote(step.text) + " is " + std::to_string(value) + ", not in " +
                 std::to_string(step.min) + ".." + std::to_string(step.max));
        return value >= step.min && value <= step.max;
    }
    }
    return false;
}

// Taps on the clicks of the view's track: a press on the frame nearest each tap's moment, a release on the next.
bool UiScript::RunTapBeats(const Step& step, float dt)
{
    mControl = true;
    GameObject* root = FindRoot(step.path[0]);
    // The component is looked for on the view's root object itself, not below it.
    const Calibration* track = root ? root->GetComponent<Calibration>() : nullptr;
    const std::optional<double> heard = track ? track->GetHeardTrackTime() : std::nullopt;
    switch (mPhase) {
    case 0: {                                   // waiting for the track, then for the next tap's frame
        mNext = {false, mPosition, false};
        if (!heard) {
            // The silent time adds up over the whole step, across all its taps, because it is
            // zeroed in NextStep and not when the track is heard again.
            mElapsed += dt;
            if (mElapsed >= step.seconds) Fail("no click track is heard on " + Quote(step.path[0]));
            return false;
        }
        const double late = step.lateMs / 1000.0;
        // A step that starts in the same call in which the previous one ended gets dt = 0, so a
        // sixtieth of a second stands in for the frame's length.
        const double frame = dt > 0.0f ? dt : 1.0 / 60.0;
        // The next tap is normally about one period ahead at most. A plan more than two periods
        // ahead means the track time has jumped back, so the tap is worked out afresh.
        if (*heard + frame < mNextTap - 2.0 * Calibration::BEAT_PERIOD) mNextTap = 0.0;   // the track began again
        if (mNextTap <= 0.0) {                  // the first click whose tap is still ahead
            // Supposing a first beat at 1.0 s, a period of 0.5 s, 0.1 s late and a coming frame at
            // 1.7 s: (1.7 - 1.0 - 0.1) / 0.5 = 1.2 rounds up to beat 2, so the tap falls at 1.0 +
            // 2 * 0.5 + 0.1 = 2.1 s. Before the first beat the max holds the choice at beat 0.
            const double beat = std::ceil((*heard + frame - Calibration::FIRST_BEAT - late) / Calibration::BEAT_PERIOD);
            mNextTap = Calibration::FIRST_BEAT + std::max(0.0, beat) * Calibration::BEAT_PERIOD + late;
        }
        // The press shows up a frame from now, hence the added frame, and half a frame's slack
        // picks the nearest one. For a tap at 2.1 s and frames of 0.016 s, it is set once 2.076 s
        // is heard.
        if (*heard + frame < mNextTap - frame / 2.0) return false;
        // Looked up anew for each tap, so a moved node is followed. A problem fails at once, as
        // waiting would miss the beat.
        const Target target = FindTarget(step.path);
        if (!target.problem.empty()) {
            Fail(target.problem);
            return false;
        }
        mPressAt = target.pixels;
        mNext = {true, mPressAt, false};        // the next frame is the one nearest the moment
        mPhase = 1;
        return false;
    }
    case 1:
        mNext = {false, mPressAt, false};
        mPhase = 2;
        return false;
    default:
        // The lateness is already in mNextTap, so one period leads to the next tap. A tap counts
        // after its release has been handed out.
        mNextTap += Calibration::BEAT_PERIOD;
        mPhase = 0;
        return ++mTaps >= step.count;
    }
}

// Press, hold, release: three frames, after the node has shown up and lies on top under its centre.
bool UiScript::RunClick(const Step& step, float dt)
{
    switch (mPhase) {
    case 0: {
        mControl = true;
        const Target target = FindTarget(step.path);
        // Pressing while the pointer is still held would give no down edge, so the press waits
        // until the release has gone out.
        if (target.problem.empty() && !mHeld) {
            mPressAt = target.pixels;
            mNext = {true, mPressAt, false};
            mPhase = 1;
            return false;
        }
        mNext = {false, mPosition, false};    // a press of the bot's is let go first
        // An ad over the screen is closed first, as a player would, once its close button shows; its countdown
        // is not the click's wait.
        if (!target.problem.empty() && step.path[0] != HouseAd::NAME && FindRoot(HouseAd::NAME)) {
            const Target close = FindTarget({std::string(HouseAd::NAME), "Close"});
            if (close.problem.empty() && !mHeld) {
                Log::Info("UiScript: closing the ad over the screen to reach ", step.path.back());
                mPressAt = close.pixels;
                mNext = {true, mPressAt, false};
                mPhase = 1;
                // The ad's button goes through the same press, hold and release phases; this flag
                // sends the last phase back to the start instead of ending the step.
                mClosingAd = true;
            }
            return false;
        }
        mElapsed += dt;
        // The clock also runs while waiting for a release, but just a target that cannot be
        // pressed fails the step. The message gives the latest problem, the one still in the way
        // at the timeout.
        if (!target.problem.empty() && mElapsed >= step.seconds) Fail(target.problem);
        return false;
    }
    case 1:
        // Hold and release use the position stored at the press, so a node that moves or shrinks
        // when pressed does not drag the pointer along.
        mNext = {true, mPressAt, false};
        mPhase = 2;
        return false;
    case 2:
        mNext = {false, mPressAt, false};
        mPhase = 3;
        return false;
    default:
        if (mClosingAd) {                     // the ad is closed: now the click itself
            mClosingAd = false;
            mPhase = 0;
            return false;
        }
        return true;                          // the release frame has run: the click is the screen's now
    }
}

bool UiScript::RunDrag(const Step& step, float dt)
{
    const std::vector<Canvas*>& canvases = Canvas::All();
    // Drag points are written in canvas units and the pointer works in pixels: with a scale factor
    // of 2, "from" [100, 200] presses at (200, 400). Without a canvas the numbers are taken as
    // pixels.
    const float scale = canvases.empty() ? 1.0f : canvases.front()->GetScaleFactor();
    mControl = true;
    switch (mPhase) {
    case 0:
        // A press left by the bot is released first, so that the drag begins with a down edge of
        // its own at "from".
        if (mHeld) {
            mNext = {false, mPosition, false};
            return false;
        }
        mNext = {true, step.from * scale, false};
        mPhase = 1;
        return false;
    case 1: {
        mElapsed += dt;
        // After 0.25 s of a 0.5 s drag, t is 0.5 and the pointer is halfway. The clamp makes the
        // last held position exactly "to", however long the final frame was, before the release
        // follows there.
        const float t = std::min(1.0f, mElapsed / step.seconds);
        mNext = {true, (step.from + (step.to - step.from) * t) * scale, false};
        if (t >= 1.0f) mPhase = 2;
        return false;
    }
    case 2:
        mNext = {false, step.to * scale, false};
        mPhase = 3;
        return false;
    default:
        return true;
    }
}

void UiScript::NextStep()
{
    // Everything a step counts on is reset here, so a new per-step field belongs in this list. The
    // heard events and the chosen bot are left alone, as they carry over from step to step.
    ++mIndex;
    mElapsed = 0.0f;
    mPhase = 0;
    mControl = false;
    mShotPending = false;
    mShotWritten.reset();
    mClosingAd = false;
    mTaps = 0;
    mNextTap = 0.0;
    // Advance's loop tests the state before indexing, so setting it here keeps it from reading
    // past the last step.
    if (mIndex >= mSteps.size()) mState = STATE::DONE;
}

void UiScript::Fail(std::string why)
{
    // The index stays on the failed step, and the FAILED state ends Advance's loop and withdraws
    // any pending screenshot. Giving up control lets the next Poll release a press the step still
    // held, unless a bot takes over.
    const Step& step = mSteps[mIndex];
    mFailure = "step " + std::to_string(mIndex + 1) + " of " + std::to_string(mSteps.size()) + " " + step.json +
               ": " + why;
    mState = STATE::FAILED;
    mControl = false;
    Log::Warning("UiScript: ", mFailure);
}

// [SECTION] Finding nodes

UiScript::Target UiScript::FindTarget(const std::vector<std::string>& path) const
{
    GameObject* node = FindRoot(path[0]);
    if (!node) return {{}, "no view or popup " + Quote(path[0]) + " is shown"};
    // Each part may lie at any depth below the one before, so a path need not name the nodes
    // between. The first match is final: if the next part is not under it, other nodes of the same
    // name are not tried.
    for (size_t i = 1; i < path.size(); ++i) {
        GameObject* below = FindActiveDescendant(*node, path[i]);
        if (!below) return {{}, "no active " + Quote(path[i]) + " under " + Quote(node->GetName())};
        node = below;
    }
    RectTransform* rect = node->GetComponent<RectTransform>();
    Canvas* canvas = CanvasOf(*node);
    if (!rect || !canvas) return {{}, Quote(node->GetName()) + " is not a node of a canvas"};
    const UiRect bounds = rect->GetCanvasBounds();
    if (bounds.IsEmpty()) return {{}, Quote(node->GetName()) + " has no size on the screen"};
    // Bounds are in canvas units, while the raycast and the pointer take pixels.
    const glm::vec2 pixels = bounds.Center() * canvas->GetScaleFactor();
    if (const Button* button = node->GetComponent<Button>(); button && !button->IsInteractable())
        return {{}, Quote(node->GetName()) + " is not interactable"};
    // The same question a real press would ask: what lies on top at that point. A node that is
    // present but hidden behind a popup is thereby a problem, which RunClick waits out and
    // RunTapBeats fails on.
    const GameObject* hit = EventSystem::Raycast(pixels);
    if (!IsAtOrUnder(hit, *node))
        return {{}, Quote(node->GetName()) + " is covered by " + (hit ? Quote(hit->GetName()) : "nothing that takes presses")};
    return {pixels, {}};
}

// The shown view of that name, else the top-most shown popup of that name.
GameObject* UiScript::FindRoot(std::string_view name)
{
    // A shown view returns at once, even from a later scene, while a popup is just remembered and
    // replaced by later matches. The last match in the search order is thus the one taken as
    // top-most.
    GameObject* found = nullptr;
    for (const auto& scene : SceneManager::Loaded()) {
        std::vector<View*> views;
        scene->FindObjectsOfType(views);
        for (View* view : views)
            if (view->GetGameObject().GetName() == name && view->IsShown()) return &view->GetGameObject();
        std::vector<Popup*> popups;
        scene->FindObjectsOfType(popups);
        for (Popup* popup : popups)
            if (popup->GetName() == name && !popup->IsHiding()) found = &popup->GetGameObject();
    }
    return found;
}

Canvas* UiScript::CanvasOf(GameObject& object)
{
    // The search starts at the object itself, so the nearest canvas wins when canvases are nested.
    for (Transform* at = &object.GetTransform(); at; at = at->GetParent())
        if (Canvas* canvas = at->GetGameObject().GetComponent<Canvas>()) return canvas;
    return nullptr;
}
