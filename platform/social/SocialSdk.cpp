/*
 * Keeps the SDK's flags, activation count and visibility callback in one static state that Init
 * fills and Reset replaces whole. Activations count only after an Init that succeeded.
 */
#include "platform/social/SocialSdk.h"

#include "engine/Log.h"

namespace {
struct State {
    bool initialized = false;
    bool initSucceeds = true;
    int activations = 0;
    SocialSdk::HideDelegate onHide;
};

State& Sdk()
{
    static State state;
    return state;
}
}

bool SocialSdk::IsInitialized() { return Sdk().initialized; }

void SocialSdk::Init(InitDelegate onInit, HideDelegate onHide)
{
    State& s = Sdk();
    s.onHide = std::move(onHide);
    // Set before onInit runs, so the callback can already read the outcome from IsInitialized;
    // onInit is called on failure too.
    s.initialized = s.initSucceeds;
    if (onInit) onInit();
}

void SocialSdk::ActivateApp()
{
    State& s = Sdk();
    if (!s.initialized) {
        Log::Warning("SocialSdk: app activation before initialisation; not reported");
        return;
    }
    ++s.activations;
}

int SocialSdk::GetActivationCount() { return Sdk().activations; }

// The desktop build's registration; a phone build carries its own.
std::string_view SocialSdk::AppId() { return "318254069327514"; }

void SocialSdk::SetInitResult(bool succeeds) { Sdk().initSucceeds = succeeds; }

void SocialSdk::SetGameShown(bool shown)
{
    if (const SocialSdk::HideDelegate& onHide = Sdk().onHide) onHide(shown);
}

// A fresh State also makes the next Init succeed again, undoing SetInitResult(false).
void SocialSdk::Reset() { Sdk() = State{}; }
