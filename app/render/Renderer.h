// Renderer — draws a RenderFrame with OpenGL ES 3.0 into the game viewport: the backdrop, its particles, the
// lit meshes, blob shadows and billboards, in that order. The 2D layer (Canvas2D) draws after it.
#pragma once
#include <cstdint>
#include <vector>
#include <glm/glm.hpp>
#include "app/render/GlProgram.h"
#include "app/render/GlTexture.h"
#include "app/render/RenderFrame.h"

struct PixelRect;

class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init();
    // Clears the whole drawable to the border colour, then draws the frame into `viewport`.
    void Draw(const RenderFrame& frame, const PixelRect& viewport, glm::ivec2 drawable);
    // The frame's start alone (the border colour, depth cleared): for a frame whose world a screen hides.
    void Clear(glm::ivec2 drawable);

    // Counters of the last Draw, for the benchmark.
    int DrawCalls() const { return mDrawCalls; }

private:
    struct BillboardVertex {
        glm::vec3 position;
        glm::vec4 color;
        glm::vec3 shape;
    };
    void DrawBackdrop(const RenderFrame& frame, float aspect);
    void DrawMeadow(const RenderFrame& frame);
    enum class PASS : int32_t { OPAQUE, TRANSPARENT, ALL };
    void DrawMeshes(const std::vector<RenderFrame::Mesh>& meshes, const RenderFrame& frame,
                    const RenderFrame::Camera& camera, bool fog, PASS pass);
    void DrawShadows(const RenderFrame& frame, const glm::mat4& viewProj);
    void DrawBillboards(const std::vector<RenderFrame::Billboard>& billboards, const RenderFrame& frame,
                        const RenderFrame::Camera& camera, bool fog);
    void SetFog(GlProgram& program, const RenderFrame& frame, bool on);
    void FlushBillboards(bool additive);

    GlProgram mLit;
    GlProgram mBillboard;
    GlProgram mBackdrop;
    GlProgram mPicture;
    GlProgram mMeadow;
    GlTexture mStars;
    unsigned mQuadVao = 0, mQuadVbo = 0;
    unsigned mBillboardVao = 0, mBillboardVbo = 0;
    std::vector<BillboardVertex> mBillboardVertices;
    int mDrawCalls = 0;
};
