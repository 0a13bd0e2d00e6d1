#include "game/screens/ScreenReport.h"

#include "engine/Log.h"

void ScreenReport::AddScreen(std::string_view screen) { Log::Info("Screen: ", screen); }
