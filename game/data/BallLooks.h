// BallLooks — what each ball style looks like: its base and accent colours and where the accent lies on the
// ball. The one table of ball colours: the runner's ball mesh and the HUD's life icons are both made from it.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include "engine/Color.h"
#include "engine/render/Mesh.h"

struct BallLook {
    // Where the accent goes, as a test on a direction from the ball's centre (so a mesh facet and an icon
    // pixel agree).
    enum class PATTERN : int32_t {
        GLINT,       // a few bright facets near the top
        SEAM,        // one wavy seam round the ball (tennis)
        RIBS,        // great circles (basketball)
        PATCHES,     // twelve pentagons (soccer)
        SEGMENTS,    // wide alternating segments from pole to pole (beach)
        STRIPES,     // narrow stripes from pole to pole (watermelon)
        FLECKS,      // scattered facets (frost, lava cracks, craters, mirror tiles)
        WEB,         // meridians and a few circles of latitude (spider)
        RING,        // a band round the equator (planet)
        SPIRAL,      // stripes winding from pole to pole (candy)
        GOURD,       // thin ribs and a stem on top (pumpkin)
    };

    int32_t Style = 0;
    const char* Name = "normal";
    Color Base;
    Color Accent;
    PATTERN Pattern = PATTERN::GLINT;
    float Amount = 0.0f;     // FLECKS: the share of the ball the accent covers
    float Grain = 0.0f;      // FLECKS: cells per ball radius (small: blotches, large: single facets)
};

class BallLooks {
public:
    static constexpr int STYLE_COUNT = 15;
    static constexpr int ICOSPHERE_SUBDIVISIONS = 2;     // 320 facets: patterns read, the ball stays low-poly

    // The look of a style; a style outside the table (a newer catalogue) looks like style 0.
    static const BallLook& ForStyle(int32_t style);
    // Whether the accent covers the point of the ball in `direction` (any length but zero).
    static bool IsAccent(const BallLook& look, const glm::vec3& direction);
    // The colour of the ball in `direction`: the accent, or the base (darkened in the grooves of a pumpkin).
    static Color ColorAt(const BallLook& look, const glm::vec3& direction);
    // The ball as a flat-shaded icosphere of `radius` round the origin: base facets with a little shade jitter,
    // accent facets where the pattern says.
    static MeshPtr MakeMesh(const BallLook& look, float radius);
};
