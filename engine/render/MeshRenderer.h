// MeshRenderer — shows a mesh with its own material at its object's transform. Visible while the component is
// enabled and its object active; the app draws every visible one.
#pragma once
#include <utility>
#include <glm/glm.hpp>
#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, Material material) : MeshData(std::move(mesh)), mMaterial(std::move(material)) {}
    ~MeshRenderer() override;

    MeshPtr MeshData;
    bool CastShadows = true;              // a soft blob shadow under it
    bool ReceiveShadows = true;

    // Each renderer owns its material, so changing one obstacle's colour leaves the others alone.
    Material& GetMaterial() { return mMaterial; }
    const Material& GetMaterial() const { return mMaterial; }

    bool IsVisible() const { return MeshData && IsActiveAndEnabled(); }
    void SetVisible(bool visible) { SetEnabled(visible); }
    glm::mat4 GetWorldMatrix() const;

private:
    Material mMaterial;
};
