// Shaders — the GLSL ES 3.00 sources of the renderer's programs.
#pragma once

namespace Shaders {

// Shared by the lit and billboard passes: linear fog from the camera, towards the horizon colour.
#define TUMBLEROO_FOG_GLSL                                                                                     \
    "uniform vec3 uFogColor;\n"                                                                                \
    "uniform vec2 uFogRange;\n"                                                                                \
    "uniform float uFogOn;\n"                                                                                  \
    "vec3 ApplyFog(vec3 c, float dist) {\n"                                                                    \
    "    float f = uFogOn * smoothstep(uFogRange.x, uFogRange.y, dist);\n"                                     \
    "    return mix(c, uFogColor, f);\n"                                                                       \
    "}\n"

// Lit low-poly meshes: per-vertex colour times the material tint, one directional light, a sky/ground ambient
// and fog. The meshes are flat-shaded (each face has its own three vertices and its normal), so the light is
// the same at every vertex of a face and is worked out per vertex: the fragment shader only fogs. A software
// rasteriser shades most of the screen with this program, so that is where the work must not be.
inline const char* LIT_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uTint;
uniform vec3 uEmission;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;        // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uRim;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 v = normalize(uCameraPos - world.xyz);
    if (dot(n, v) < 0.0) n = -n;              // either winding shades as seen
    vec4 albedo = aColor * uTint;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = uRim * edge * edge * edge;
    vColor = vec4(albedo.rgb * (ambient + uLightColor * diffuse) + uEmission + rim * uSkyAmbient, albedo.a);
    gl_Position = uViewProj * world;
}
)";

inline const char* LIT_FS = "#version 300 es\n"
                            "precision highp float;\n" TUMBLEROO_FOG_GLSL R"(
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uCameraPos;
out vec4 oColor;
void main() {
    oColor = vec4(ApplyFog(vColor.rgb, length(uCameraPos - vWorld)), vColor.a);
}
)";

// Camera-facing or ground-flat quads built on the CPU: particles, sparkles and blob shadows.
// aShape.xy is the corner (-1..1), aShape.z picks the falloff: 0 soft disc, 1 glow, 2 four-point sparkle.
inline const char* BILLBOARD_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aShape;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec4 vColor;
out vec3 vShape;
out float vDist;
void main() {
    vColor = aColor;
    vShape = aShape;
    vDist = length(uCameraPos - aPosition);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline const char* BILLBOARD_FS = "#version 300 es\n"
                                  "precision mediump float;\n" TUMBLEROO_FOG_GLSL R"(
in vec4 vColor;
in vec3 vShape;
in float vDist;
uniform float uAdditive;
out vec4 oColor;
void main() {
    // Polynomial falloffs (close to Gaussians, with no exp per pixel): a software rasteriser shades many of these.
    float r2 = dot(vShape.xy, vShape.xy);
    float a;
    if (vShape.z < 0.5) {
        a = 1.0 - smoothstep(0.12, 1.0, r2);
    } else if (vShape.z < 1.5) {
        float q = max(1.0 - r2, 0.0);
        a = q * q * q;
    } else {
        vec2 p = abs(vShape.xy);
        float ray = max(1.0 - p.x * p.y * 33.0, 0.0) * max(1.0 - r2, 0.0);
        float core = max(1.0 - 3.0 * r2, 0.0);
        a = max(ray * ray, core * core * core);
    }
    a *= vColor.a;
    vec3 c = vColor.rgb;
    if (uAdditive > 0.5) {
        // Additive light fades with fog by losing strength, not by turning fog-coloured.
        float f = uFogOn * smoothstep(uFogRange.x, uFogRange.y, vDist);
        oColor = vec4(c * a * (1.0 - f), 0.0);
    } else {
        oColor = vec4(ApplyFog(c, vDist), a);
    }
}
)";

// The backdrop: a sky gradient to the horizon, a nebula and stars from a texture, recoloured as a whole by the
// star material's hue/saturation/value/alpha adjustment.
// A screen-wide band from uSpan.x to uSpan.y (clip-space heights) on the far plane: drawn after the opaque world
// with a less-or-equal depth test, it shades only the pixels the world leaves empty.
inline const char* BACKDROP_VS = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
uniform vec2 uSpan;
out vec2 vUv;
void main() {
    vec2 p = vec2(aCorner.x, mix(uSpan.x, uSpan.y, aCorner.y * 0.5 + 0.5));
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline const char* HSV_GLSL = R"(
vec3 RgbToHsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}
vec3 HsvToRgb(vec3 c) {
    vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);
    return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);
}
// Hue turns by adjust.x of a full turn; saturation and value shift by adjust.y and adjust.z.
vec3 AdjustHsv(vec3 rgb, vec3 adjust) {
    vec3 hsv = RgbToHsv(rgb);
    hsv.x = fract(hsv.x + adjust.x + 1.0);
    hsv.y = clamp(hsv.y + adjust.y, 0.0, 1.0);
    hsv.z = clamp(hsv.z + adjust.z * hsv.z, 0.0, 1.0);
    return HsvToRgb(hsv);
}
)";

// After "#version", the precision line and HSV_GLSL (the renderer joins them).
inline const char* BACKDROP_FS_BODY = R"(
in vec2 vUv;
uniform sampler2D uStars;
uniform vec4 uHsvaAdjust;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uHorizonY;       // screen height fraction of the horizon line
uniform float uScroll;         // slow drift of the star field
uniform float uAspect;
uniform float uTime;
uniform float uPulse;          // 1 on a beat, fading to 0
out vec4 oColor;
void main() {
    float above = vUv.y - uHorizonY;
    float beat = uPulse * uPulse;
    float t = clamp(above / max(1.0 - uHorizonY, 0.05), 0.0, 1.0);
    vec3 sky = mix(uHorizon, uZenith, pow(t, 0.55));
    // A warm band just above the horizon, a glow under it that melts into the fogged ground.
    sky += vec3(0.25, 0.12, 0.18) * exp(-abs(above) * 18.0);
    vec3 below = mix(uHorizon, uGround, clamp(-above * 4.0, 0.0, 1.0));
    vec3 c = above >= 0.0 ? sky : below;
    // The same texels per pixel across and up, so the stars stay round on a tall screen.
    vec2 uv = vec2(vUv.x * uAspect, vUv.y + uScroll) * 0.6;
    vec4 stars = texture(uStars, uv);
    float twinkle = 0.75 + 0.25 * sin(uTime * 3.0 + stars.a * 40.0);
    c += stars.rgb * smoothstep(0.0, 0.35, t) * (twinkle + 1.5 * beat);
    // The beat lifts the upper sky a little and flares the band over the horizon.
    c += (sky * 0.18 * smoothstep(0.1, 0.8, t) + vec3(0.27, 0.12, 0.21) * exp(-abs(above) * 10.0)) * beat;
    c = AdjustHsv(c, uHsvaAdjust.xyz);
    oColor = vec4(c, clamp(1.0 + uHsvaAdjust.w, 0.0, 1.0));
}
)";

// The 2D layer: textured, tinted quads in pixels (sprites, and text from the single-channel glyph atlas).
inline const char* CANVAS_VS = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline const char* CANVAS_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaOnly;      // the glyph atlas keeps coverage in its red channel
out vec4 oColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    oColor = uAlphaOnly > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
)";

}  // namespace Shaders

namespace Shaders {
// The land past the road's verges, drawn over the backdrop below the horizon: each pixel's ray meets the ground
// plane, and that point is lit and fogged like the verges' grass, so the world has no edge to see.
inline const char* MEADOW_FS = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform mat4 uInvViewProj;     // the main camera's clip space to the world
uniform vec3 uEye;
uniform vec3 uMeadowLit;       // the grass lit from above, without the rim
uniform vec3 uRimColor;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 oColor;
void main() {
    vec4 far = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    // No discard: it would cost the early depth test that skips the pixels under the road. The band above the
    // horizon that the quad also covers gets the fog colour, as the ground at infinity.
    float dist = dir.y < -1e-4 ? uEye.y / -dir.y : 1e6;
    float rim = pow(1.0 - min(-dir.y, 1.0), 3.0);
    vec3 c = uMeadowLit + uRimColor * rim;
    oColor = vec4(mix(c, uFogColor, smoothstep(uFogRange.x, uFogRange.y, dist)), 1.0);
}
)";

// The simple backdrop: one picture stretched over the viewport.
inline const char* PICTURE_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uTint;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * uTint; }
)";
}  // namespace Shaders
