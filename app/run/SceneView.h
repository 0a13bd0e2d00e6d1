// SceneView — turns the loaded scenes' render data into a RenderFrame each frame: the main camera, the lit
// meshes and their blob shadows, the particles, and the background layer (its camera, the backdrop material's
// "_HSVAAdjust", its particles). Meshes are uploaded to the GPU once and kept while the engine holds them.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "app/render/GlTexture.h"
#include "app/render/GpuMesh.h"
#include "app/render/RenderFrame.h"
#include "engine/render/Mesh.h"

class Background;
class Camera;
class MeshRenderer;
class ParticleSystem;

class SceneView {
public:
    SceneView();
    ~SceneView();

    // Fills `frame` (cleared first) from the scenes as they are now.
    void Gather(RenderFrame& frame);
    size_t MeshCount() const { return mMeshes.size(); }

private:
    struct CachedMesh {
        std::weak_ptr<const Mesh> source;
        std::unique_ptr<GpuMesh> gpu;
        glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};   // the mesh's own box, for its blob shadow
    };
    const CachedMesh& Upload(const MeshPtr& mesh);
    const GlTexture* Picture(const std::string& name);
    void GatherBackdrop(RenderFrame& frame, const MeshRenderer& renderer);
    void GatherParticles(const ParticleSystem& system, std::vector<RenderFrame::Billboard>& out);
    void PurgeExpired();

    std::unordered_map<const Mesh*, CachedMesh> mMeshes;
    std::unordered_map<std::string, std::unique_ptr<GlTexture>> mPictures;
    std::vector<MeshRenderer*> mRenderers;       // reused each frame
    std::vector<ParticleSystem*> mSystems;
    std::vector<Camera*> mCameras;
    std::vector<Background*> mBackgrounds;
    int mFramesSincePurge = 0;
};
