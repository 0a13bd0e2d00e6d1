/*
 * Saves the global fog flag before drawing, clears it, and writes the saved value back afterwards.
 */
#include "game/world/OverrideFog.h"

#include "engine/render/RenderSettings.h"

void OverrideFog::OnPreRender()
{
    mIsFog = RenderSettings::Fog;
    RenderSettings::Fog = false;
}

void OverrideFog::OnPostRender() { RenderSettings::Fog = mIsFog; }
