#include "game/services/SocialSdkMgr.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/social/SocialSdk.h"

void SocialSdkMgr::Awake()
{
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
        return;
    }
    // Both callbacks are static: the SDK keeps the visibility one for as long as it runs, which may be longer
    // than this object lives.
    SocialSdk::Init(&SocialSdkMgr::OnInitComplete, &SocialSdkMgr::OnHideUnity);
}

void SocialSdkMgr::OnInitComplete()
{
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
        Log::Info("SocialSdkMgr: the social SDK is initialised");
    } else {
        Log::Warning("SocialSdkMgr: the social SDK failed to initialise");
    }
}

void SocialSdkMgr::OnHideUnity(bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }
