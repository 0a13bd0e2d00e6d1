#include "engine/render/MeshRenderer.h"

#include "engine/Transform.h"
#include "engine/tween/Tweens.h"

// A colour tween may still be writing into this material.
MeshRenderer::~MeshRenderer() { Tweens::Kill(&mMaterial, false); }

glm::mat4 MeshRenderer::GetWorldMatrix() const { return GetTransform().LocalToWorldMatrix(); }
