#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/color.h"
#include "platform/engine/math.h"
#include "platform/render/shader.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace zq {

class Texture;

// A shader with values for its properties, keywords and a render queue.
// Values not set read as the shader's defaults. Copies are independent (an
// image's own copy of a shared material) and share the shader.
class Material : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Material;
    AssetKind kind() const override { return kKind; }

    Material() = default;
    explicit Material(std::shared_ptr<Shader> s) : shader(std::move(s)) {}

    // Null for a material made without one.
    std::shared_ptr<Shader> shader;
    std::string shaderName() const { return shader ? shader->name : std::string(); }

    // The material's own queue, or the shader's while it is -1 (2000 without a shader).
    int renderQueue() const;
    int rawRenderQueue() const { return renderQueue_; }
    void setRenderQueue(int queue) { renderQueue_ = queue < -1 ? -1 : queue; }

    // Whether the shader declares the property (values can be set either way).
    bool HasProperty(std::string_view property) const { return shader && shader->HasProperty(property); }
    int passCount() const { return shader ? shader->passCount() : 1; }

    std::map<std::string, double> floats;
    std::map<std::string, std::string> texts;
    std::map<std::string, Vector4> vectors;
    // Kept as the engine keeps them: 8 bits per channel.
    std::map<std::string, Color32> colors;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::set<std::string> shaderKeywords;
    // Drawn many times in one instanced draw; the shells and stacks that
    // need it draw nothing without it.
    bool enableInstancing = false;

    void SetFloat(const std::string& property, float v) { floats[property] = v; }
    float GetFloat(const std::string& property) const;
    // Whole numbers are kept as floats, as the engine keeps them.
    void SetInt(const std::string& property, int v) { floats[property] = v; }
    int GetInt(const std::string& property) const { return static_cast<int>(GetFloat(property)); }
    void SetVector(const std::string& property, Vector4 v) { vectors[property] = v; }
    Vector4 GetVector(const std::string& property) const;
    void SetColor(const std::string& property, Color c) { colors[property] = toColor32(c); }
    // The shader's default, else transparent black, when unset.
    Color GetColor(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> t) {
        textures[property] = std::move(t);
    }
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;

    void EnableKeyword(const std::string& keyword) { shaderKeywords.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { shaderKeywords.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return shaderKeywords.count(keyword) != 0; }

    // Offsets of texture properties ("_MainTex"); (0, 0) until set.
    std::map<std::string, Vector2> textureOffsets;

    void SetTextureOffset(const std::string& property, Vector2 offset) { textureOffsets[property] = offset; }
    // Scales (tiling) of texture properties; (1, 1) until set.
    std::map<std::string, Vector2> textureScales;
    void SetTextureScale(const std::string& property, Vector2 scale) { textureScales[property] = scale; }
    Vector2 GetTextureScale(const std::string& property) const {
        auto it = textureScales.find(property);
        return it == textureScales.end() ? Vector2{1, 1} : it->second;
    }
    Vector2 GetTextureOffset(const std::string& property) const {
        auto it = textureOffsets.find(property);
        return it == textureOffsets.end() ? Vector2{0, 0} : it->second;
    }

    // Finds a texture a material names by content address; null with the reason in error.
    using TextureResolver =
        std::function<std::shared_ptr<Texture>(const std::string& address, std::string& error)>;
    // Reads the content form (".mat.json", docs/CONTENT.md). The shader is the
    // one of that name made known (Shader::Find), else one known by name only.
    // Null with the reason in error.
    static std::shared_ptr<Material> FromJson(std::string_view text, const TextureResolver& textures,
                                              std::string& error);

private:
    const ShaderProperty* declared(const std::string& property) const {
        return shader ? shader->FindProperty(property) : nullptr;
    }
    int renderQueue_ = -1;
};

} // namespace zq
