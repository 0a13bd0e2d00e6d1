// Material — how a renderer paints its mesh, as named properties the app's shaders read: colours ("_Color",
// "_EmissionColor"), the colour adjustment "_HSVAAdjust" (a vector), floats, vectors and textures by name.
// Setting a property that already exists changes it in place, so per-frame changes allocate nothing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Color.h"

class Material {
public:
    enum class TYPE : int32_t { COLOR, FLOAT, VECTOR, TEXTURE };
    struct Property {
        std::string name;
        TYPE type = TYPE::COLOR;
        glm::vec4 value{0.0f};          // a colour as r, g, b, a; a float in x
        std::string texture;            // TEXTURE: the texture's name
    };

    Material() = default;
    explicit Material(std::string shader, const Color& color = Color::White());

    std::string Shader = "Lit";          // the app picks its program by this name
    bool Transparent = false;            // drawn after the opaque meshes, blended by alpha

    bool HasProperty(std::string_view name) const { return Find(name) >= 0; }
    // The index of a property for repeated access; -1 when missing, unless `create` adds it (a black colour).
    int PropertyIndex(std::string_view name, bool create = false);

    // Missing properties read as black, 0, zero or an empty name.
    void SetColor(std::string_view name, const Color& color);
    Color GetColor(std::string_view name = "_Color") const;
    void SetColor(int index, const Color& color);
    Color GetColor(int index) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetVector(std::string_view name, const glm::vec4& value);
    glm::vec4 GetVector(std::string_view name) const;
    void SetVector(int index, const glm::vec4& value);
    glm::vec4 GetVector(int index) const;
    void SetTexture(std::string_view name, std::string texture);
    const std::string& GetTexture(std::string_view name) const;

    const std::vector<Property>& GetProperties() const { return mProperties; }

private:
    int Find(std::string_view name) const;
    Property& Ensure(std::string_view name, TYPE type);

    std::vector<Property> mProperties;
};
