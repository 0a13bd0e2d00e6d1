#include "game/world/BackgroundBeat.h"

#include "game/config/Config.h"
#include "game/world/Background.h"
#include "game/world/Obstacle.h"

void BackgroundBeat::Start()
{
    mBeatToken = Obstacle::onBeat.Subscribe([this](Obstacle& obstacle) { OnBeat(obstacle); });
}

void BackgroundBeat::OnDestroy()
{
    if (mBeatToken) Obstacle::onBeat.Unsubscribe(mBeatToken);
    mBeatToken = 0;
}

void BackgroundBeat::Update()
{
    if (Target) Target->UpdateThemes();
}

void BackgroundBeat::ShowForSong(int background)
{
    // The same song again keeps its backdrop (and its current theme) rather than jumping to the next one.
    if (!Target || background == mShown) return;
    mShown = background;
    Target->SetBackground(background);
}

void BackgroundBeat::OnBeat(Obstacle& obstacle)
{
    if (!Target) return;
    // At the minimum strength the zoom is the plain 15 % swell; a held note adds on top.
    const float strength = Config::Remote.Difficult.BallFlyTimeMin + obstacle.GetNoteData().duration * HELD_NOTE_SWELL;
    Target->DoPraticleZoom(strength);
}
