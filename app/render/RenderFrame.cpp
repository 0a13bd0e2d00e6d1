/*
 * Folds a frame's fields into one 64-bit number, so two frames can be compared without keeping the
 * first. The order of the Add calls is part of the value, and a field that is not added here can
 * change unnoticed.
 */
#include "app/render/RenderFrame.h"

#include <cstring>
#include <type_traits>

namespace {
// FNV-1a over each value's bytes, field by field: the structs' padding never enters it.
class Hasher {
public:
    template <typename T>
    void Add(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        // The raw bytes count, so 0.0 and -0.0 hash differently.
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) mHash = (mHash ^ b) * 1099511628211ull;
    }
    uint64_t Get() const { return mHash; }

private:
    uint64_t mHash = 14695981039346656037ull;
};

void AddCamera(Hasher& h, const RenderFrame::Camera& c)
{
    h.Add(c.view);
    h.Add(c.projection);
    h.Add(c.position);
}

void AddMeshes(Hasher& h, const std::vector<RenderFrame::Mesh>& meshes)
{
    // The length goes in first, so the end of the list cannot blur into the fields hashed after
    // it.
    h.Add(meshes.size());
    for (const RenderFrame::Mesh& m : meshes) {
        // Only the pointer is hashed: new contents uploaded into the same GpuMesh do not show.
        h.Add(m.mesh);
        h.Add(m.model);
        h.Add(m.tint);
        h.Add(m.emission);
        h.Add(m.fog);
    }
}
}

uint64_t RenderFrame::StillSignature() const
{
    Hasher h;
    AddCamera(h, camera);
    AddCamera(h, backdropCamera);
    const Backdrop& b = backdrop;
    h.Add(b.visible);
    h.Add(b.hsvaAdjust);
    h.Add(b.zenith);
    h.Add(b.horizon);
    h.Add(b.ground);
    h.Add(b.horizonY);
    h.Add(b.scroll);
    h.Add(b.pulse);
    h.Add(b.picture);
    h.Add(b.pictureTint);
    h.Add(b.meadow);
    h.Add(b.meadowVisible);
    AddMeshes(h, backdropMeshes);
    h.Add(lightDirection);
    h.Add(lightColor);
    h.Add(skyAmbient);
    h.Add(groundAmbient);
    h.Add(fogColor);
    h.Add(fogRange);
    h.Add(fog);
    AddMeshes(h, meshes);
    h.Add(shadows.size());
    for (const Shadow& s : shadows) {
        h.Add(s.position);
        h.Add(s.radius);
        h.Add(s.alpha);
    }
    return h.Get();
}
