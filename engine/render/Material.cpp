/*
 * Holds properties in a list searched by name from the front. Setters by name find or append an
 * entry through Ensure, while access by index skips the search. Nothing here removes or reorders
 * entries, so an index stays good as more are added.
 */
#include "engine/render/Material.h"

#include <utility>

// A material built this way has "_Color" at index 0; a default one starts with no properties.
Material::Material(std::string shader, const Color& color) : Shader(std::move(shader)) { SetColor("_Color", color); }

int Material::Find(std::string_view name) const
{
    for (size_t i = 0; i < mProperties.size(); ++i)
        if (mProperties[i].name == name) return static_cast<int>(i);
    return -1;
}

// An existing property takes the new type but keeps its value and texture until the caller
// overwrites them. The reference lasts only until the next append, which may move the list.
Material::Property& Material::Ensure(std::string_view name, TYPE type)
{
    const int at = Find(name);
    if (at >= 0) {
        mProperties[static_cast<size_t>(at)].type = type;
        return mProperties[static_cast<size_t>(at)];
    }
    mProperties.push_back({std::string(name), type, glm::vec4(0.0f), {}});
    return mProperties.back();
}

int Material::PropertyIndex(std::string_view name, bool create)
{
    const int at = Find(name);
    if (at >= 0 || !create) return at;
    // The search has just failed, so this appends and the new property is the last one. Its value
    // is all zeros, alpha included.
    Ensure(name, TYPE::COLOR);
    return static_cast<int>(mProperties.size() - 1);
}

void Material::SetColor(std::string_view name, const Color& color)
{
    Ensure(name, TYPE::COLOR).value = {color.r, color.g, color.b, color.a};
}

Color Material::GetColor(std::string_view name) const { return GetColor(Find(name)); }

void Material::SetColor(int index, const Color& color)
{
    // The -1 of a missing property lands here too and is ignored. A valid index changes the value
    // but leaves the type alone.
    if (index < 0 || static_cast<size_t>(index) >= mProperties.size()) return;
    mProperties[static_cast<size_t>(index)].value = {color.r, color.g, color.b, color.a};
}

Color Material::GetColor(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mProperties.size()) return {};
    const glm::vec4& v = mProperties[static_cast<size_t>(index)].value;
    return {v.x, v.y, v.z, v.w};
}

void Material::SetFloat(std::string_view name, float value) { Ensure(name, TYPE::FLOAT).value = {value, 0, 0, 0}; }

float Material::GetFloat(std::string_view name) const
{
    const int at = Find(name);
    // Reads x whatever the type, so a colour answers with its red.
    return at < 0 ? 0.0f : mProperties[static_cast<size_t>(at)].value.x;
}

void Material::SetVector(std::string_view name, const glm::vec4& value) { Ensure(name, TYPE::VECTOR).value = value; }

glm::vec4 Material::GetVector(std::string_view name) const
{
    const int at = Find(name);
    return at < 0 ? glm::vec4(0.0f) : mProperties[static_cast<size_t>(at)].value;
}

void Material::SetVector(int index, const glm::vec4& value)
{
    if (index < 0 || static_cast<size_t>(index) >= mProperties.size()) return;
    mProperties[static_cast<size_t>(index)].value = value;
}

glm::vec4 Material::GetVector(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mProperties.size()) return glm::vec4(0.0f);
    return mProperties[static_cast<size_t>(index)].value;
}

void Material::SetTexture(std::string_view name, std::string texture)
{
    Ensure(name, TYPE::TEXTURE).texture = std::move(texture);
}

const std::string& Material::GetTexture(std::string_view name) const
{
    // Static because the answer is a reference and must outlive the call.
    static const std::string NONE;
    const int at = Find(name);
    return at < 0 ? NONE : mProperties[static_cast<size_t>(at)].texture;
}
