// NativeBridge — how the game reaches the phone's native classes, and how they answer. A call names a class, one
// of its static methods and text arguments; a native class answers the call at once (a text result or an error)
// and may later send text messages to a receiver of the game, named by object and method. Messages may be sent
// from any thread; they wait in a queue that Poll drains on the main thread once per frame, so a receiver always
// runs on the main thread, and a message sent while receivers run is delivered on the next frame.
//
// On this machine the native classes are stand-ins of our own, registered by class name (see Reset).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The answer of one static call: `ok` and the result's text, or the error the native side raised.
struct NativeResult {
    bool ok = false;
    std::string value;
    std::string error;

    static NativeResult Value(std::string value = {}) { return {true, std::move(value), {}}; }
    static NativeResult Error(std::string error) { return {false, {}, std::move(error)}; }
};

// One native class as the bridge sees it.
class NativeClass {
public:
    virtual ~NativeClass() = default;
    virtual NativeResult CallStatic(std::string_view method, const std::vector<std::string>& args) = 0;
};

class NativeBridge {
public:
    using Receiver = std::function<void(const std::string& message)>;

    // [SECTION] Classes (main thread)
    // The class registered under `name`, or null (the native library is not in this build).
    static std::shared_ptr<NativeClass> FindClass(std::string_view name);
    static void RegisterClass(std::string name, std::shared_ptr<NativeClass> nativeClass);
    static void UnregisterClass(std::string_view name);
    // Puts back the stand-ins of this machine and drops every queued message (tests).
    static void Reset();

    // [SECTION] Messages back to the game
    // Any thread. Queued for the receiver named by `object` and `method`.
    static void SendMessage(std::string_view object, std::string_view method, std::string_view message);
    // Any thread. An answer of native code that is not a message (a callback's arguments), run by Poll in its
    // place among the messages.
    static void Post(std::function<void()> answer);
    // Main thread. A token for RemoveReceiver; a later receiver of the same name replaces an earlier one.
    static int AddReceiver(std::string object, std::string method, Receiver receiver);
    static void RemoveReceiver(int token);
    // Main thread, once per frame: delivers the messages queued before the call, in the order they were sent.
    // A message for no receiver is logged and dropped.
    static void Poll();
    static size_t Pending();

    // A message as a log line shows it: bytes outside printable ASCII as \xNN, cut after `limit` bytes.
    static std::string Printable(std::string_view message, size_t limit = 160);
};
