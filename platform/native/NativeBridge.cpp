/*
 * Holds one process-wide state: the registered classes, the receivers, and a queue that carries
 * both named messages and posted functions. Senders append under the mutex; Poll takes the whole
 * queue at once and delivers it in order without holding the lock. The mutex covers the queue
 * alone, so classes, receivers and tokens must stay on the main thread.
 */
#include "platform/native/NativeBridge.h"

#include <deque>
#include <map>
#include <mutex>
#include "engine/Log.h"
#include "platform/native/CrossPromotionPlugin.h"

namespace {

struct Message {
    std::string object;
    std::string method;
    std::string text;
    std::function<void()> answer;           // set for Post, instead of a receiver's name
};

struct ReceiverEntry {
    int token;
    NativeBridge::Receiver receiver;
};

struct BridgeState {
    std::mutex mutex;                       // guards the queue: native code sends from its own threads
    std::deque<Message> queue;
    // std::less<> lets find take a string_view without building a string first.
    std::map<std::string, std::shared_ptr<NativeClass>, std::less<>> classes;
    std::map<std::string, ReceiverEntry, std::less<>> receivers;   // "object.method"
    int nextToken = 1;

    BridgeState() { RegisterStandIns(); }
    void RegisterStandIns()
    {
        classes.clear();
        classes[std::string(CrossPromotionPlugin::CLASS_NAME)] = std::make_shared<CrossPromotionPlugin>();
    }
};

BridgeState& State()
{
    static BridgeState state;
    return state;
}

std::string ReceiverKey(std::string_view object, std::string_view method)
{
    std::string key(object);
    key += '.';
    key += method;
    return key;
}

} // namespace

std::shared_ptr<NativeClass> NativeBridge::FindClass(std::string_view name)
{
    BridgeState& state = State();
    const auto found = state.classes.find(name);
    return found == state.classes.end() ? nullptr : found->second;
}

void NativeBridge::RegisterClass(std::string name, std::shared_ptr<NativeClass> nativeClass)
{
    State().classes[std::move(name)] = std::move(nativeClass);
}

void NativeBridge::UnregisterClass(std::string_view name)
{
    BridgeState& state = State();
    if (const auto found = state.classes.find(name); found != state.classes.end()) state.classes.erase(found);
}

void NativeBridge::Reset()
{
    BridgeState& state = State();
    // Runs outside the lock because the class map is not guarded by it. Receivers and the token
    // counter survive a reset.
    state.RegisterStandIns();
    std::lock_guard lock(state.mutex);
    state.queue.clear();
}

void NativeBridge::SendMessage(std::string_view object, std::string_view method, std::string_view message)
{
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    state.queue.push_back({std::string(object), std::string(method), std::string(message), {}});
}

void NativeBridge::Post(std::function<void()> answer)
{
    if (!answer) return;
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    state.queue.push_back({{}, {}, {}, std::move(answer)});
}

int NativeBridge::AddReceiver(std::string object, std::string method, Receiver receiver)
{
    BridgeState& state = State();
    const int token = state.nextToken++;
    // Replacing a receiver also replaces its token: if token 2 takes over the name held by token
    // 1, RemoveReceiver(1) finds nothing and the new receiver stays.
    state.receivers[ReceiverKey(object, method)] = {token, std::move(receiver)};
    return token;
}

void NativeBridge::RemoveReceiver(int token)
{
    std::erase_if(State().receivers, [token](const auto& entry) { return entry.second.token == token; });
}

void NativeBridge::Poll()
{
    BridgeState& state = State();
    std::deque<Message> batch;
    {
        std::lock_guard lock(state.mutex);
        // Swapping keeps the lock short and lets receivers call SendMessage or Post, which lock
        // the same non-recursive mutex; what they add lands in the emptied queue for the next
        // Poll.
        batch.swap(state.queue);
    }
    for (const Message& message : batch) {
        if (message.answer) {
            message.answer();
            continue;
        }
        // Looked up at delivery, not at sending: a receiver added in between gets the message, and
        // one removed by an earlier message of this batch does not.
        const auto found = state.receivers.find(ReceiverKey(message.object, message.method));
        if (found == state.receivers.end()) {
            Log::Warning("NativeBridge: no receiver ", message.object, ".", message.method, " for the message '",
                         Printable(message.text), "'");
            continue;
        }
        // A copy: the receiver may remove itself, or add another under its own name, while it runs.
        const Receiver receiver = found->second.receiver;
        receiver(message.text);
    }
}

size_t NativeBridge::Pending()
{
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    return state.queue.size();
}

std::string NativeBridge::Printable(std::string_view message, size_t limit)
{
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < message.size() && i < limit; ++i) {
        // Unsigned first, because a negative char would index outside HEX; byte 0xe9 gives digits
        // 14 and 9, written as \xe9.
        const auto byte = static_cast<unsigned char>(message[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 15];
        }
    }
    // The limit counts message bytes, not the longer escaped output; 200 bytes with a limit of 160
    // end in "… (200 bytes)".
    if (message.size() > limit) out += "… (" + std::to_string(message.size()) + " bytes)";
    return out;
}
