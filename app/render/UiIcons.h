// UiIcons — rasterises every icon of game/screens/Icons.h into the UI renderer's sprites: shapes given by their
// signed distance, sampled 4 x 4 per texel, so edges stay clean at every size the screens draw them.
#pragma once

class UiRenderer;

namespace UiIcons {
void Register(UiRenderer& renderer);
}
