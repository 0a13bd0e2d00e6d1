/*
 * Shakes the import entry in an endless chain of tweens and switches between its free and video
 * looks.
 */
#include "game/screens/ImportSong.h"
#include "engine/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

void ImportSong::Start() { Shake(); }

void ImportSong::OnDestroy()
{
    if (ShakeTarget) Tweens::Kill(ShakeTarget);
}

void ImportSong::SetFree(bool value)
{
    mIsFree = value;
    if (m_ObjectPlay) m_ObjectPlay->SetActive(value);
    if (m_ObjectUnlock) m_ObjectUnlock->SetActive(!value);
    if (m_TextWatchAds) m_TextWatchAds->SetText(value ? "FREE TRIAL" : "WATCH A VIDEO");
}

void ImportSong::Shake()
{
    if (!ShakeTarget) return;
    // Each shake lasts 3 seconds and its completion starts the next; OnDestroy breaks the chain by
    // killing the tweens on the target.
    Tweens::ShakePosition(*ShakeTarget, SHAKE_TIME, SHAKE_STRENGTH, 10, 90.0f, false, true)
        .SetTarget(ShakeTarget)
        .SetLink(GetGameObject())
        .OnComplete([this] { Shake(); });
}
