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
// and fog. Normals come from the screen-space derivatives of the position, so every face is flat whatever
// normals the mesh carries.
inline const char* LIT_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

inline const char* LIT_FS = "#version 300 es\n"
                            "precision highp float;\n" TUMBLEROO_FOG_GLSL R"(
in vec3 vWorld;
in vec4 vColor;
uniform vec4 uTint;
uniform vec3 uEmission;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;        // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uRim;
out vec4 oColor;
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toEye = uCameraPos - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-4);
    if (dot(n, v) < 0.0) n = -n;
    vec4 albedo = vColor * uTint;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float rim = uRim * pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 c = albedo.rgb * (ambient + uLightColor * diffuse) + uEmission + rim * uSkyAmbient;
    oColor = vec4(ApplyFog(c, dist), albedo.a);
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
    float r = length(vShape.xy);
    float a;
    if (vShape.z < 0.5) {
        a = 1.0 - smoothstep(0.35, 1.0, r);
    } else if (vShape.z < 1.5) {
        a = exp(-4.0 * r * r) * (1.0 - smoothstep(0.8, 1.0, r));
    } else {
        vec2 p = abs(vShape.xy);
        float star = max(1.0 - smoothstep(0.0, 0.18, p.x * p.y * 6.0 + 0.0), 0.0) * (1.0 - smoothstep(0.6, 1.0, r));
        a = max(star, exp(-12.0 * r * r));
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
inline const char* BACKDROP_VS = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
out vec2 vUv;
void main() {
    vUv = aCorner * 0.5 + 0.5;
    gl_Position = vec4(aCorner, 0.999, 1.0);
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
out vec4 oColor;
void main() {
    float above = vUv.y - uHorizonY;
    float t = clamp(above / max(1.0 - uHorizonY, 0.05), 0.0, 1.0);
    vec3 sky = mix(uHorizon, uZenith, pow(t, 0.55));
    // A warm band just above the horizon, a glow under it that melts into the fogged ground.
    sky += vec3(0.25, 0.12, 0.18) * exp(-abs(above) * 18.0);
    vec3 below = mix(uHorizon, uGround, clamp(-above * 4.0, 0.0, 1.0));
    vec3 c = above >= 0.0 ? sky : below;
    vec2 uv = vec2(vUv.x * uAspect, vUv.y * 0.5 + uScroll);
    vec4 stars = texture(uStars, uv);
    float twinkle = 0.75 + 0.25 * sin(uTime * 3.0 + stars.a * 40.0);
    c += stars.rgb * smoothstep(0.0, 0.35, t) * twinkle;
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
