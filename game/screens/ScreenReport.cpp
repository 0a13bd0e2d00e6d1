/*
 * Logs the screen name first, so it is recorded even when no session exists.
 */
#include "game/screens/ScreenReport.h"

#include "engine/Log.h"
#include "game/session/GameMgr.h"

void ScreenReport::AddScreen(std::string_view screen)
{
    Log::Info("Screen: ", screen);
    if (GameMgr::HasInstance()) GameMgr::Instance()->GetTracking().AddScreen(screen);
}
