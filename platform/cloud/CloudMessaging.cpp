/*
 * Keeps the topic list and the token flag in one function-local state, and each access to them
 * takes that state's mutex. The message and token handlers lie outside it as static members of the
 * class, raised directly by Deliver and DeliverToken. Reset empties both sides.
 */
#include "platform/cloud/CloudMessaging.h"

#include <algorithm>
#include <mutex>
#include "engine/Log.h"

namespace {

struct MessagingState {
    std::mutex mutex;
    std::vector<std::string> topics;
    bool tokenRegistrationOnInit = false;
};

MessagingState& State()
{
    static MessagingState state;
    return state;
}

} // namespace

void CloudMessaging::Subscribe(const std::string& topic)
{
    MessagingState& state = State();
    std::lock_guard lock(state.mutex);
    // A repeated subscription adds nothing, so the list holds no duplicates and keeps the order of
    // first subscription.
    if (std::find(state.topics.begin(), state.topics.end(), topic) == state.topics.end()) state.topics.push_back(topic);
    Log::Info("CloudMessaging: subscribed to the topic \"", topic, "\"");
}

std::vector<std::string> CloudMessaging::SubscribedTopics()
{
    MessagingState& state = State();
    std::lock_guard lock(state.mutex);
    return state.topics;
}

void CloudMessaging::SetTokenRegistrationOnInitEnabled(bool enabled)
{
    MessagingState& state = State();
    std::lock_guard lock(state.mutex);
    state.tokenRegistrationOnInit = enabled;
}

bool CloudMessaging::IsTokenRegistrationOnInitEnabled()
{
    MessagingState& state = State();
    std::lock_guard lock(state.mutex);
    return state.tokenRegistrationOnInit;
}

void CloudMessaging::Reset()
{
    MessagingState& state = State();
    {
        std::lock_guard lock(state.mutex);
        state.topics.clear();
        state.tokenRegistrationOnInit = false;
    }
    // The handlers are not part of the locked state, so the mutex is released before they are
    // cleared.
    onMessageReceived.Clear();
    onTokenReceived.Clear();
}
