/*
 * Rebuilds the frame description from the live scenes on each Gather call. Cameras and light come
 * first, then fog, then the backdrop's defaults, then the mesh renderers, which may overwrite
 * those defaults, then the particles, and last the fog colour, which needs the finished backdrop.
 * Upload and Picture fill two caches that outlive the frame, and the frame holds raw pointers into
 * them, so a filled frame must not be drawn after a later Gather may have dropped or replaced a
 * mesh. The helpers at the top do the colour, horizon and picture arithmetic and keep no per-frame
 * state.
 */
#include "app/run/SceneView.h"

#include <algorithm>
#include <cmath>
#include "app/render/ProceduralImages.h"
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "game/world/Background.h"

namespace {
constexpr float SHADOW_HEIGHT = 0.02f;        // just above the road, so the depth test keeps it under objects
constexpr float SHADOW_FADE_HEIGHT = 6.0f;    // a shadow thins out as its object rises (jumps, meteors)

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The same hue/saturation/value shift as the backdrop shader, so the fog matches the horizon it fades into.
glm::vec3 AdjustHsv(glm::vec3 rgb, const glm::vec3& adjust)
{
    const float mx = std::max({rgb.x, rgb.y, rgb.z}), mn = std::min({rgb.x, rgb.y, rgb.z});
    const float d = mx - mn;
    float h = 0.0f;
    // For a grey the spread is near zero: the hue stays 0 and the division is skipped. A positive
    // saturation shift therefore tints greys from red, before the hue shift.
    if (d > 1e-6f) {
        // The hue is counted in sixths of the circle. Adding 6 keeps it positive when green is
        // below blue, as fmod keeps the sign. For (1, 0.5, 0) this gives 6.5, then 0.5, and 0.083
        // after the division by 6.
        if (mx == rgb.x) h = std::fmod((rgb.y - rgb.z) / d + 6.0f, 6.0f);
        else if (mx == rgb.y) h = (rgb.z - rgb.x) / d + 2.0f;
        else h = (rgb.x - rgb.y) / d + 4.0f;
        h /= 6.0f;
    }
    float s = mx > 1e-6f ? d / mx : 0.0f, v = mx;
    h = h + adjust.x + 1.0f;
    // Wraps the hue into 0..1: 0.9 shifted by 0.3 ends at 0.2.
    h -= std::floor(h);
    s = std::clamp(s + adjust.y, 0.0f, 1.0f);
    // Value is scaled where saturation is offset: an adjustment of -0.5 halves the brightness, and
    // black stays black.
    v = std::clamp(v + adjust.z * v, 0.0f, 1.0f);
    // Converts back without branching on the hue's sector. For pure red (h 0, s 1, v 1), n = 5
    // gives min(5, -1), clamped to 0, so the channel is 1; n = 3 and n = 1 both clamp to 1, so
    // green and blue are 0.
    const auto channel = [&](float n) {
        const float k = std::fmod(n + h * 6.0f, 6.0f);
        return v - v * s * std::clamp(std::min(k, 4.0f - k), 0.0f, 1.0f);
    };
    return {channel(5.0f), channel(3.0f), channel(1.0f)};
}

RenderFrame::Camera CameraOf(const Camera& camera)
{
    return {camera.ViewMatrix(), camera.ProjectionMatrix(), camera.GetTransform().Position()};
}

// Where the road's horizon crosses the screen, as a fraction of its height.
float HorizonY(const Camera& camera)
{
    const glm::vec3 eye = camera.GetTransform().Position();
    glm::vec3 ahead = camera.GetTransform().Forward();
    // Flattening the view direction makes the answer depend on where the road vanishes, not on
    // where the camera points. A camera looking straight up or down has no heading left, so
    // mid-screen is returned.
    ahead.y = 0.0f;
    if (glm::length(ahead) < 1e-4f) return 0.5f;
    const glm::vec3 far = eye + glm::normalize(ahead) * 5000.0f;
    const glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(far.x, 0.0f, far.z, 1.0f);
    // A point at or behind the camera plane would divide by zero or come out mirrored.
    if (clip.w <= 0.0f) return 0.5f;
    // Maps -1..1 to 0..1, from the bottom up: 0.2 becomes 0.6.
    return std::clamp(clip.y / clip.w * 0.5f + 0.5f, 0.0f, 1.0f);
}

// The simple backdrop's pictures: evening skies over rolling hills, one palette per index.
PixelImage MakePicture(int index)
{
    // Each row holds the sky at the horizon, the sky at the top and the hills, in that order. The
    // clamp below must follow the number of rows.
    static const glm::vec3 PALETTES[][3] = {
        {{0.98f, 0.62f, 0.45f}, {0.40f, 0.22f, 0.55f}, {0.30f, 0.55f, 0.40f}},
        {{0.55f, 0.85f, 1.00f}, {0.20f, 0.45f, 0.85f}, {0.35f, 0.70f, 0.35f}},
        {{1.00f, 0.80f, 0.55f}, {0.85f, 0.40f, 0.35f}, {0.70f, 0.50f, 0.30f}},
        {{0.70f, 0.95f, 0.90f}, {0.25f, 0.55f, 0.65f}, {0.20f, 0.45f, 0.45f}},
        {{0.95f, 0.70f, 0.85f}, {0.45f, 0.25f, 0.60f}, {0.55f, 0.35f, 0.60f}},
        {{1.00f, 0.90f, 0.60f}, {0.40f, 0.70f, 0.95f}, {0.45f, 0.75f, 0.30f}},
    };
    const auto& p = PALETTES[std::clamp(index, 0, 5)];
    PixelImage image;
    image.width = 256;
    image.height = 512;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float u = x / 255.0f, v = y / 511.0f;
            // The sky is flat up to v = 0.35, then blends to the top colour. The power below 1
            // hurries the blend: halfway up, at v = 0.675, it is already about 0.62.
            glm::vec3 c = glm::mix(p[0], p[1], std::pow(std::clamp((v - 0.35f) / 0.65f, 0.0f, 1.0f), 0.7f));
            // Two sine waves keep the ridge between 0.265 and 0.395 of the height, and the index
            // shifts their phase. Row 0 is the foot of the hills, so the image is stored bottom
            // row first.
            const float hill = 0.33f + 0.04f * std::sin(u * 7.0f + index) + 0.025f * std::sin(u * 17.0f + 2.0f * index);
            if (v < hill) c = p[2] * (0.75f + 0.25f * v / hill);
            uint8_t* px = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            px[0] = static_cast<uint8_t>(std::clamp(c.x, 0.0f, 1.0f) * 255.0f);
            px[1] = static_cast<uint8_t>(std::clamp(c.y, 0.0f, 1.0f) * 255.0f);
            px[2] = static_cast<uint8_t>(std::clamp(c.z, 0.0f, 1.0f) * 255.0f);
            px[3] = 255;
        }
    return image;
}
}

SceneView::SceneView() = default;
SceneView::~SceneView() = default;

// Returns the cached GPU copy, uploading on first sight. The mesh must not be null. The cache goes
// by object identity, so vertices changed in place are not uploaded again; a new Mesh object is.
const SceneView::CachedMesh& SceneView::Upload(const MeshPtr& mesh)
{
    auto it = mMeshes.find(mesh.get());
    // A new mesh may reuse the address of one the engine has let go; the weak pointer tells them apart.
    if (it != mMeshes.end() && it->second.source.lock() == mesh) return it->second;
    CachedMesh cached{mesh, std::make_unique<GpuMesh>(), mesh->BoundsMin(), mesh->BoundsMax()};
    cached.gpu->Upload(*mesh);
    CachedMesh& stored = mMeshes[mesh.get()];
    stored = std::move(cached);
    return stored;
}

// A lookup replaces a dead entry only if its address comes up again, so the rest would keep their
// GPU buffers without this sweep.
void SceneView::PurgeExpired()
{
    std::erase_if(mMeshes, [](const auto& entry) { return entry.second.source.expired(); });
}

// Paints a picture the first time its name is asked for and keeps it. The digits after "Backdrop"
// choose the palette: "Backdrop3" gives 3, while a bare "Backdrop" or another name gives 0. An
// empty name means no picture.
const GlTexture* SceneView::Picture(const std::string& name)
{
    if (name.empty()) return nullptr;
    auto it = mPictures.find(name);
    if (it != mPictures.end()) return it->second.get();
    int index = 0;
    if (name.rfind("Backdrop", 0) == 0) index = std::atoi(name.c_str() + 8);
    const PixelImage image = MakePicture(index);
    auto texture = std::make_unique<GlTexture>();
    texture->Upload(image.width, image.height, GlTexture::FORMAT::RGBA8, image.rgba.data(), true, false);
    return mPictures.emplace(name, std::move(texture)).first->second.get();
}

void SceneView::Gather(RenderFrame& frame)
{
    frame.Clear();
    frame.time = static_cast<float>(Time::UnscaledTime());
    // The sweep comes before this frame takes mesh pointers, so it cannot free one that the new
    // frame uses.
    if (++mFramesSincePurge > 600) {
        PurgeExpired();
        mFramesSincePurge = 0;
    }

    mCameras.clear();
    for (const auto& scene : SceneManager::Loaded()) scene->FindObjectsOfType<Camera>(mCameras);
    const Camera* main = Camera::Main();
    const Camera* backdropCamera = nullptr;
    // If several enabled cameras sit on the background layer, the last one found is used.
    for (const Camera* c : mCameras)
        if (c->IsEnabled() && c->GetGameObject().GetLayer() == Background::LAYER) backdropCamera = c;
    if (main && main->GetGameObject().GetLayer() == Background::LAYER) main = nullptr;
    if (main) {
        frame.camera = CameraOf(*main);
        frame.backdrop.horizonY = HorizonY(*main);
        // Turns the key light about the vertical by the camera's heading, so it keeps its side as
        // the view turns. Facing +z leaves it unchanged; facing +x turns (x, y, z) into (z, y,
        // -x).
        const glm::vec3 ahead = main->GetTransform().Forward();
        const float heading = std::atan2(ahead.x, ahead.z);
        const float c = std::cos(heading), s = std::sin(heading);
        const glm::vec3 key = RenderFrame::KEY_LIGHT;
        frame.lightDirection = {c * key.x + s * key.z, key.y, -s * key.x + c * key.z};
    }
    // Each camera's fog is the scene's setting as its own components leave it while it is being gathered.
    if (main) main->PreRender();
    frame.fog = RenderSettings::Fog;
    if (main) main->PostRender();
    frame.fogRange = {RenderSettings::FogStart, RenderSettings::FogEnd};
    frame.backdropFog = false;
    if (backdropCamera) {
        backdropCamera->PreRender();
        frame.backdropCamera = CameraOf(*backdropCamera);
        frame.backdropFog = RenderSettings::Fog;
        backdropCamera->PostRender();
    }

    // Without a backdrop object in the scene the sky still shows, unadjusted.
    frame.backdrop.visible = true;
    frame.backdrop.hsvaAdjust = glm::vec4(0.0f);
    frame.backdrop.picture = nullptr;
    frame.backdrop.pulse = 0.0f;
    mBackgrounds.clear();
    for (const auto& scene : SceneManager::Loaded()) scene->FindObjectsOfType<Background>(mBackgrounds);
    for (const Background* b : mBackgrounds)
        if (b->IsActiveAndEnabled()) frame.backdrop.pulse = std::max(frame.backdrop.pulse, b->GetZoomLeft());

    mRenderers.clear();
    for (const auto& scene : SceneManager::Loaded()) scene->FindObjectsOfType<MeshRenderer>(mRenderers);
    for (const MeshRenderer* r : mRenderers) {
        if (!r->IsVisible()) continue;
        const Material& material = r->GetMaterial();
        const bool background = r->GetGameObject().GetLayer() == Background::LAYER;
        // These materials describe the sky, so their meshes are neither uploaded nor drawn as
        // geometry.
        if (material.Shader == "Backdrop" || material.Shader == "Picture") {
            GatherBackdrop(frame, *r);
            continue;
        }
        RenderFrame::Mesh m;
        const CachedMesh& cached = Upload(r->MeshData);
        m.mesh = cached.gpu.get();
        m.model = r->GetWorldMatrix();
        m.tint = material.HasProperty("_Color") ? ToVec(material.GetColor("_Color")) : glm::vec4(1.0f);
        if (material.HasProperty("_EmissionColor")) m.emission = glm::vec3(ToVec(material.GetColor("_EmissionColor")));
        m.fog = material.Shader != "Unlit";
        if (background) {
            frame.backdropMeshes.push_back(m);
            continue;
        }
        frame.meshes.push_back(m);
        if (r->CastShadows && QualitySettings::Current().shadows) {
            // A blob under the mesh's footprint (long for a log, round for a ball), fading as the object leaves
            // the ground.
            // Only the heading turns the footprint: a rolling ball or a tumbling stone keeps a steady blob.
            const glm::vec3 lo = cached.boundsMin, hi = cached.boundsMax;
            const glm::vec3 axisX{m.model[0]}, axisY{m.model[1]}, axisZ{m.model[2]};
            // The lengths of the matrix columns are the object's scale without its rotation, which
            // gives world half-sizes that do not change as it rolls.
            const glm::vec3 half = 0.5f * (hi - lo) * glm::vec3(glm::length(axisX), glm::length(axisY), glm::length(axisZ));
            const glm::vec2 heading = glm::length(glm::vec2(axisX.x, axisX.z)) > 1e-4f ? glm::normalize(glm::vec2(axisX.x, axisX.z))
                                                                                     : glm::vec2(1.0f, 0.0f);
            const float c = std::abs(heading.x), s = std::abs(heading.y);
            const glm::vec3 centre = glm::vec3(m.model * glm::vec4((lo + hi) * 0.5f, 1.0f));
            const float height = std::max(centre.y - half.y, 0.0f);
            // Fits an axis-aligned blob round the turned footprint. A log with half-sizes 2 by 0.5
            // turned 90 degrees has c = 0 and s = 1, so its radii are 0.675 and 2.7. The blob
            // widens by 15% per unit of height: at height 2 it is 1.3 times as large, with alpha
            // 0.28.
            const glm::vec2 radius = 1.35f * glm::vec2(c * half.x + s * half.z, s * half.x + c * half.z) * (1.0f + 0.15f * height);
            const float alpha = 0.42f * std::clamp(1.0f - height / SHADOW_FADE_HEIGHT, 0.0f, 1.0f);
            // Skips blobs too faint or small to see, and objects whose underside is more than half
            // a unit below the road.
            if (alpha > 0.01f && std::max(radius.x, radius.y) > 0.01f && centre.y - half.y > -0.5f)
                frame.shadows.push_back({{centre.x, SHADOW_HEIGHT, centre.z}, glm::max(radius, glm::vec2(0.05f)), alpha});
        }
    }

    mSystems.clear();
    for (const auto& scene : SceneManager::Loaded()) scene->FindObjectsOfType<ParticleSystem>(mSystems);
    for (const ParticleSystem* s : mSystems) {
        const bool background = s->GetGameObject().GetLayer() == Background::LAYER;
        GatherParticles(*s, background ? frame.backdropParticles : frame.billboards);
    }

    // The fog is the horizon's colour after the backdrop's adjustment: the road melts into the sky.
    frame.fogColor = AdjustHsv(frame.backdrop.horizon, glm::vec3(frame.backdrop.hsvaAdjust));
}

void SceneView::GatherBackdrop(RenderFrame& frame, const MeshRenderer& renderer)
{
    const Material& material = renderer.GetMaterial();
    if (material.Shader == "Backdrop") {
        frame.backdrop.hsvaAdjust = material.GetVector(Background::HSVA_ADJUST);
        return;
    }
    frame.backdrop.picture = Picture(material.GetTexture("_MainTex"));
    frame.backdrop.pictureTint = material.HasProperty("_Color") ? ToVec(material.GetColor("_Color")) : glm::vec4(1.0f);
}

void SceneView::GatherParticles(const ParticleSystem& system, std::vector<RenderFrame::Billboard>& out)
{
    if (!system.IsActiveAndEnabled()) return;
    const glm::mat4 toWorld = system.WorldSpace ? glm::mat4(1.0f) : system.GetTransform().LocalToWorldMatrix();
    // The object's name picks the shape, so renaming an object can change how its particles look.
    const bool sparkle = system.GetGameObject().GetName().find("Sparkle") != std::string::npos;
    const size_t stride = static_cast<size_t>(QualitySettings::Current().particleStride);
    const std::span<const ParticleSystem::Particle> particles = system.GetParticles();
    // A stride of 2 draws particles 0, 2, 4 and so on. The stride must be at least 1, or the loop
    // would not advance.
    for (size_t i = 0; i < particles.size(); i += stride) {
        const ParticleSystem::Particle& p = particles[i];
        RenderFrame::Billboard b;
        b.position = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
        b.size = p.size;
        b.color = ToVec(p.color);
        b.shape = sparkle ? RenderFrame::Billboard::SHAPE::SPARKLE : RenderFrame::Billboard::SHAPE::GLOW;
        b.additive = true;
        out.push_back(b);
    }
}
