/*
 * Draws a RenderFrame with OpenGL: opaque meshes, then sky, meadow and background layer behind
 * them, then transparent meshes, shadows and particles. Init builds the programs, the star texture
 * and two vertex arrays and has to succeed first. Draw clears the window itself and runs the
 * passes in an order that the depth test and blending depend on. Passes set GL state for
 * themselves rather than restore it, though shadows and billboards rely on the depth function set
 * earlier; those two also share one vertex list, emptied by each flush.
 */
#include "app/render/Renderer.h"

#include <algorithm>
#include <string>
#include <epoxy/gl.h>
#include "app/platform/Window.h"
#include "app/render/GpuMesh.h"
#include "app/render/ProceduralImages.h"
#include "app/render/Shaders.h"

namespace {
constexpr glm::vec3 BORDER_COLOR{0.03f, 0.02f, 0.06f};   // the letterbox bars around the 9:16 view
constexpr size_t MAX_BILLBOARDS_PER_DRAW = 4096;
constexpr float LIT_RIM = 0.25f;                          // the lit pass's rim light, which the meadow matches
}

// The GL context still has to be current, since the buffers are deleted in it.
Renderer::~Renderer()
{
    if (mQuadVbo) glDeleteBuffers(1, &mQuadVbo);
    if (mQuadVao) glDeleteVertexArrays(1, &mQuadVao);
    if (mBillboardVbo) glDeleteBuffers(1, &mBillboardVbo);
    if (mBillboardVao) glDeleteVertexArrays(1, &mBillboardVao);
}

bool Renderer::Init()
{
    // The version line has to come first in a shader, so it is put ahead of the other two pieces.
    const std::string backdropFs =
        std::string("#version 300 es\nprecision highp float;\n") + Shaders::HSV_GLSL + Shaders::BACKDROP_FS_BODY;
    if (!mLit.Build("lit", Shaders::LIT_VS, Shaders::LIT_FS) ||
        !mBillboard.Build("billboard", Shaders::BILLBOARD_VS, Shaders::BILLBOARD_FS) ||
        !mBackdrop.Build("backdrop", Shaders::BACKDROP_VS, backdropFs.c_str()) ||
        !mPicture.Build("picture", Shaders::BACKDROP_VS, Shaders::PICTURE_FS) ||
        !mMeadow.Build("meadow", Shaders::BACKDROP_VS, Shaders::MEADOW_FS))
        return false;

    const PixelImage stars = ProceduralImages::StarField(512, 7);
    // The last argument repeats the texture, which works without a seam because the star field
    // tiles.
    mStars.Upload(stars.width, stars.height, GlTexture::FORMAT::RGBA8, stars.rgba.data(), true, true);

    // Two triangles cover clip space from -1 to 1; the sky, picture and meadow passes all draw
    // them and pass a vertical range in uSpan.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &mQuadVao);
    glGenBuffers(1, &mQuadVbo);
    glBindVertexArray(mQuadVao);
    glBindBuffer(GL_ARRAY_BUFFER, mQuadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    glGenVertexArrays(1, &mBillboardVao);
    glGenBuffers(1, &mBillboardVbo);
    glBindVertexArray(mBillboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, mBillboardVbo);
    glEnableVertexAttribArray(0);
    // The pointers record mBillboardVbo itself, so FlushBillboards can refill the buffer without
    // setting them again. The third attribute packs the corner, -1 or 1 each way, and the shape
    // number.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), reinterpret_cast<void*>(offsetof(BillboardVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), reinterpret_cast<void*>(offsetof(BillboardVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), reinterpret_cast<void*>(offsetof(BillboardVertex, shape)));
    glBindVertexArray(0);
    mBillboardVertices.reserve(MAX_BILLBOARDS_PER_DRAW * 6);
    return true;
}

void Renderer::Clear(glm::ivec2 drawable)
{
    mDrawCalls = 0;
    // glClear obeys the scissor box and the depth mask, and the passes can leave the mask off, so
    // both are reset; otherwise old depth would survive.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(BORDER_COLOR.x, BORDER_COLOR.y, BORDER_COLOR.z, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::Draw(const RenderFrame& frame, const PixelRect& viewport, glm::ivec2 drawable)
{
    Clear(drawable);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // The scissor test keeps drawing inside the view, so the bars keep the clear colour.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);

    // The opaque world first: everything behind it (sky, meadow, the background layer) sits on the far plane and
    // fails the depth test under it, so the rasteriser shades each covered pixel once.
    const glm::mat4 viewProj = frame.camera.projection * frame.camera.view;
    DrawMeshes(frame.meshes, frame, frame.camera, frame.fog, PASS::OPAQUE);
    DrawBackdrop(frame, static_cast<float>(viewport.width) / static_cast<float>(viewport.height));
    DrawMeadow(frame);
    if (!frame.backdropMeshes.empty() || !frame.backdropParticles.empty()) {
        // The background layer's own camera, squeezed onto the far plane: behind every part of the world.
        glDepthRangef(1.0f, 1.0f);
        // The whole layer lands on depth 1.0, so it shows just where no opaque world mesh has
        // drawn. Within it later draws cover earlier ones, which is why the particles follow the
        // meshes.
        DrawMeshes(frame.backdropMeshes, frame, frame.backdropCamera, frame.backdropFog, PASS::ALL);
        DrawBillboards(frame.backdropParticles, frame, frame.backdropCamera, frame.backdropFog);
        // Left at 1 to 1, the range would push the passes below behind the world.
        glDepthRangef(0.0f, 1.0f);
    }
    // These blend with what is behind them, so sky and meadow must be in place already.
    DrawMeshes(frame.meshes, frame, frame.camera, frame.fog, PASS::TRANSPARENT);
    DrawShadows(frame, viewProj);
    DrawBillboards(frame.billboards, frame, frame.camera, frame.fog);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::SetFog(GlProgram& program, const RenderFrame& frame, bool on)
{
    // Set writes to the current program, so program.Use() has to come before this call.
    program.Set("uFogColor", frame.fogColor);
    program.Set("uFogRange", frame.fogRange);
    program.Set("uFogOn", on ? 1.0f : 0.0f);
}

void Renderer::DrawBackdrop(const RenderFrame& frame, float aspect)
{
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal matters: the cleared depth is 1.0, and a strict less would reject anything on
    // the far plane.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(mQuadVao);
    const RenderFrame::Backdrop& b = frame.backdrop;
    // With the meadow below the horizon, the sky stops a little under it (the band hides the seam).
    const float horizon = b.horizonY * 2.0f - 1.0f;
    // A horizonY of 0.62 is 0.24 in clip space, so the sky starts at 0.19. The meadow reaches up
    // to 0.25 and, drawn later, covers the overlap.
    const glm::vec2 span{b.meadowVisible ? std::max(horizon - 0.05f, -1.0f) : -1.0f, 1.0f};
    if (b.picture) {
        mPicture.Use();
        mPicture.Set("uSpan", glm::vec2(-1.0f, 1.0f));
        b.picture->Bind(0);
        mPicture.Set("uTexture", 0);
        mPicture.Set("uTint", b.pictureTint);
    } else {
        mBackdrop.Use();
        mBackdrop.Set("uSpan", span);
        mStars.Bind(0);
        mBackdrop.Set("uStars", 0);
        mBackdrop.Set("uHsvaAdjust", b.hsvaAdjust);
        mBackdrop.Set("uZenith", b.zenith);
        mBackdrop.Set("uHorizon", b.horizon);
        mBackdrop.Set("uGround", b.ground);
        mBackdrop.Set("uHorizonY", b.horizonY);
        mBackdrop.Set("uScroll", b.scroll);
        mBackdrop.Set("uAspect", aspect);
        mBackdrop.Set("uTime", frame.time);
        mBackdrop.Set("uPulse", b.pulse);
    }
    if (b.visible) {
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++mDrawCalls;
    }
    glBindVertexArray(0);
}

void Renderer::DrawMeadow(const RenderFrame& frame)
{
    if (!frame.backdrop.meadowVisible) return;
    const float horizon = frame.backdrop.horizonY * 2.0f - 1.0f;
    // A horizonY of 0 or less leaves no ground in view.
    if (horizon <= -1.0f) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The same light as the lit pass gives the grass's top faces (normal straight up).
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    // lightDirection points away from the light, hence the minus. KEY_LIGHT gives a diffuse of
    // about 0.81.
    const float diffuse = std::max(glm::dot(up, -glm::normalize(frame.lightDirection)), 0.0f);
    const glm::vec3 lit = frame.backdrop.meadow * (frame.skyAmbient + frame.lightColor * diffuse);
    mMeadow.Use();
    mMeadow.Set("uSpan", glm::vec2(-1.0f, std::min(horizon + 0.01f, 1.0f)));
    mMeadow.Set("uInvViewProj", glm::inverse(frame.camera.projection * frame.camera.view));
    mMeadow.Set("uEye", frame.camera.position);
    mMeadow.Set("uMeadowLit", lit);
    mMeadow.Set("uRimColor", LIT_RIM * frame.skyAmbient);
    mMeadow.Set("uFogColor", frame.fogColor);
    mMeadow.Set("uFogRange", frame.fogRange);
    glBindVertexArray(mQuadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    ++mDrawCalls;
}

void Renderer::DrawMeshes(const std::vector<RenderFrame::Mesh>& meshes, const RenderFrame& frame,
                          const RenderFrame::Camera& camera, bool fog, PASS pass)
{
    if (meshes.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);   // the flat normal faces the eye, so either winding shades right
    glDisable(GL_BLEND);
    mLit.Use();
    mLit.Set("uViewProj", camera.projection * camera.view);
    mLit.Set("uCameraPos", camera.position);
    mLit.Set("uLightDir", glm::normalize(frame.lightDirection));
    mLit.Set("uLightColor", frame.lightColor);
    mLit.Set("uSkyAmbient", frame.skyAmbient);
    mLit.Set("uGroundAmbient", frame.groundAmbient);
    mLit.Set("uRim", LIT_RIM);
    // fogOn holds the value last sent, so uFogOn is sent again just when a drawn mesh differs from
    // the one before.
    bool fogOn = fog;
    SetFog(mLit, frame, fog);
    for (const RenderFrame::Mesh& m : meshes) {
        if (!m.mesh || m.mesh->IsEmpty()) continue;
        // OPAQUE and TRANSPARENT split the list by this test, so running both draws each mesh
        // once. The order of the list is kept, and it decides how overlapping transparent meshes
        // blend.
        const bool transparent = m.tint.w < 0.999f;
        if ((pass == PASS::OPAQUE && transparent) || (pass == PASS::TRANSPARENT && !transparent)) continue;
        const bool wantFog = fog && m.fog;
        if (wantFog != fogOn) {
            mLit.Set("uFogOn", wantFog ? 1.0f : 0.0f);
            fogOn = wantFog;
        }
        mLit.Set("uModel", m.model);
        // The inverse transpose keeps normals perpendicular under uneven scaling: a model scaled
        // by (2, 1, 1) scales normals by (0.5, 1, 1). The model needs an inverse, so no scale may
        // be 0.
        mLit.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(m.model))));
        mLit.Set("uTint", m.tint);
        mLit.Set("uEmission", m.emission);
        if (transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        m.mesh->Draw();
        if (transparent) glDisable(GL_BLEND);
        ++mDrawCalls;
    }
}

void Renderer::DrawShadows(const RenderFrame& frame, const glm::mat4& viewProj)
{
    if (frame.shadows.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Shadows lie flat on the ground; the negative offset pulls them slightly towards the camera,
    // or the two surfaces would flicker through each other.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    mBillboard.Use();
    mBillboard.Set("uViewProj", viewProj);
    mBillboard.Set("uCameraPos", frame.camera.position);
    mBillboard.Set("uAdditive", 0.0f);
    SetFog(mBillboard, frame, false);
    mBillboardVertices.clear();
    const glm::vec4 shade{0.12f, 0.05f, 0.18f, 1.0f};
    for (const RenderFrame::Shadow& s : frame.shadows) {
        const glm::vec3 c = s.position;
        const float rx = s.radius.x, rz = s.radius.y;
        const glm::vec4 color{shade.x, shade.y, shade.z, s.alpha};
        // The corners lie on a level plane at the shadow's height, with shape 0, which is DISC.
        // Triangles v0 v1 v2 and v0 v2 v3 make the quad.
        const BillboardVertex v0{c + glm::vec3(-rx, 0, -rz), color, {-1, -1, 0}}, v1{c + glm::vec3(rx, 0, -rz), color, {1, -1, 0}},
            v2{c + glm::vec3(rx, 0, rz), color, {1, 1, 0}}, v3{c + glm::vec3(-rx, 0, rz), color, {-1, 1, 0}};
        mBillboardVertices.insert(mBillboardVertices.end(), {v0, v1, v2, v0, v2, v3});
    }
    FlushBillboards(false);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::DrawBillboards(const std::vector<RenderFrame::Billboard>& billboards, const RenderFrame& frame,
                              const RenderFrame::Camera& camera, bool fog)
{
    if (billboards.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    mBillboard.Use();
    mBillboard.Set("uViewProj", camera.projection * camera.view);
    mBillboard.Set("uCameraPos", camera.position);
    SetFog(mBillboard, frame, fog);
    // The rows of the view's rotation are the camera's axes in world space, and glm indexes column
    // first, so row 0 is [0][0], [1][0], [2][0]. Quads built on them face the camera.
    const glm::vec3 right{camera.view[0][0], camera.view[1][0], camera.view[2][0]};
    const glm::vec3 up{camera.view[0][1], camera.view[1][1], camera.view[2][1]};
    // Two passes: blended particles first, then the additive glows over them.
    for (int pass = 0; pass < 2; ++pass) {
        const bool additive = pass == 1;
        mBillboardVertices.clear();
        for (const RenderFrame::Billboard& b : billboards) {
            if (b.additive != additive) continue;
            const glm::vec3 dx = right * (b.size * 0.5f), dy = up * (b.size * 0.5f);
            const float shape = static_cast<float>(b.shape);
            const BillboardVertex v0{b.position - dx - dy, b.color, {-1, -1, shape}},
                v1{b.position + dx - dy, b.color, {1, -1, shape}}, v2{b.position + dx + dy, b.color, {1, 1, shape}},
                v3{b.position - dx + dy, b.color, {-1, 1, shape}};
            mBillboardVertices.insert(mBillboardVertices.end(), {v0, v1, v2, v0, v2, v3});
            // A full batch goes out early: 5000 blended particles become draws of 4096 and 904.
            if (mBillboardVertices.size() >= MAX_BILLBOARDS_PER_DRAW * 6) FlushBillboards(additive);
        }
        FlushBillboards(additive);
    }
}

// Expects mBillboard in use, with its camera and fog already set by the caller.
void Renderer::FlushBillboards(bool additive)
{
    if (mBillboardVertices.empty()) return;
    if (additive) glBlendFunc(GL_ONE, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    mBillboard.Set("uAdditive", additive ? 1.0f : 0.0f);
    glBindVertexArray(mBillboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, mBillboardVbo);
    // Fresh storage each time lets the driver keep the old data for draws still queued.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mBillboardVertices.size() * sizeof(BillboardVertex)),
                 mBillboardVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mBillboardVertices.size()));
    glBindVertexArray(0);
    mBillboardVertices.clear();
    ++mDrawCalls;
}
