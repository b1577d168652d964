#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

enum class ShaderPropertyType { Float, Range, Int, Color, Vector, Texture };

// One declared property of a shader with the value a new material starts with.
struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    // Float, Range and Int in x; a colour as (r, g, b, a); a vector as given.
    Vector4 defaultValue;
    // Range: the lowest and highest value.
    Vector2 range;
    // Texture: the built-in texture it starts as ("white", "black", "bump").
    std::string defaultTexture;
};

// A shader as content describes it (".shader.json"): its passes by name, its
// properties with their defaults, its render queue and level of detail.
// Nothing is compiled; materials read their defaults and pass counts here.
class Shader : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Shader;
    AssetKind kind() const override { return kKind; }

    static constexpr int kDefaultRenderQueue = 2000;

    // Pass names in order; a pass is drawn by its index.
    std::vector<std::string> passes{""};
    std::vector<ShaderProperty> properties;
    int renderQueue = kDefaultRenderQueue;
    // The level of detail the shader needs; it is supported while the global
    // maximum is at least this.
    int lod = 100;

    const ShaderProperty* FindProperty(std::string_view property) const;
    bool HasProperty(std::string_view property) const { return FindProperty(property) != nullptr; }
    int passCount() const { return static_cast<int>(passes.size()); }
    // The index of the pass of that name; -1 when there is none.
    int FindPass(std::string_view passName) const;
    bool isSupported() const;

    // A shader known only by its name: one pass, no properties. Materials
    // whose shader is not at hand use one.
    static std::shared_ptr<Shader> Named(std::string name);

    // A shader made known by content (every decoded one) or by code; null
    // when none of that name is alive.
    static std::shared_ptr<Shader> Find(const std::string& name);
    static void Register(const std::shared_ptr<Shader>& shader);

    // The most detail any shader may need (every shader while unset).
    static int globalMaximumLOD();
    static void setGlobalMaximumLOD(int lod);

    // Reads the content form (docs/CONTENT.md); null with the reason in error.
    static std::shared_ptr<Shader> FromJson(std::string_view text, std::string& error);
};

} // namespace zq
