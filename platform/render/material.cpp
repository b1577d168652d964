/*
 * Answers property lookups on a material and builds materials from JSON text. A lookup tries the
 * material's own maps first; the float, vector and colour getters then fall back to the shader's
 * declared default and finally to zero. FromJson fills those same maps while the helpers throw on
 * malformed input, and one catch turns any such failure into a null result with a message. A
 * caller therefore gets a complete material or none.
 */
#include "platform/render/material.h"

#include "platform/render/texture.h"

#include <nlohmann/json.hpp>

namespace zq {

int Material::renderQueue() const {
    // Zero is a valid queue of its own; setRenderQueue folds everything below -1 into -1, so only
    // that value reaches the fallback.
    if (renderQueue_ >= 0) return renderQueue_;
    return shader ? shader->renderQueue : Shader::kDefaultRenderQueue;
}

// The stored double is narrowed to float here, and GetInt then truncates the result, so a stored
// 2.7 reads as 2. A declared default is a vector whose x holds the scalar.
float Material::GetFloat(const std::string& property) const {
    if (auto it = floats.find(property); it != floats.end()) return static_cast<float>(it->second);
    const ShaderProperty* p = declared(property);
    return p ? p->defaultValue.x : 0.0f;
}

// Vectors win over colours here, while GetColor looks in the opposite order. Setting one does not
// erase the other, so a name present in both maps gives each getter its own entry.
Vector4 Material::GetVector(const std::string& property) const {
    if (auto it = vectors.find(property); it != vectors.end()) return it->second;
    if (auto it = colors.find(property); it != colors.end()) {
        Color c = toColor(it->second);
        return {c.r, c.g, c.b, c.a};
    }
    const ShaderProperty* p = declared(property);
    return p ? p->defaultValue : Vector4{};
}

Color Material::GetColor(const std::string& property) const {
    if (auto it = colors.find(property); it != colors.end()) return toColor(it->second);
    if (auto it = vectors.find(property); it != vectors.end())
        return {it->second.x, it->second.y, it->second.z, it->second.w};
    if (const ShaderProperty* p = declared(property))
        return {p->defaultValue.x, p->defaultValue.y, p->defaultValue.z, p->defaultValue.w};
    return Color{0, 0, 0, 0};
}

// Null means either unset or explicitly set to null; the shader's declaration is not consulted.
std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    auto it = textures.find(property);
    return it == textures.end() ? nullptr : it->second;
}

namespace {

using nlohmann::json;

// Carries a validation message out of the nested lambdas to the catch in FromJson.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing key means an empty section, but a key present with null is an error because null is
// not an object.
template <class F>
void eachOf(const json& j, const char* key, F f) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_object()) throw Bad(std::string(key) + " is not an object");
    for (auto& [k, v] : it->items()) f(k, v);
}

// The fourth component is optional: [1, 0.5, 0] becomes (1, 0.5, 0, 1) as a colour, hence opaque,
// and (1, 0.5, 0, 0) as a vector. Values are not range-checked.
Vector4 numbers(const json& v, const std::string& what, bool colour) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4) throw Bad(what + " is not a list of 3 or 4 numbers");
    float c[4] = {0, 0, 0, colour ? 1.0f : 0.0f};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) throw Bad(what + " is not a list of numbers");
        c[i] = v[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

} // namespace

std::shared_ptr<Material> Material::FromJson(std::string_view text, const TextureResolver& resolve,
                                             std::string& error) {
    // With exceptions turned off, a syntax error yields a discarded value, reported below like any
    // other non-object.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    try {
        if (j.is_discarded() || !j.is_object()) throw Bad("material is not a JSON object");
        auto m = std::make_shared<Material>();
        // A missing name reads as empty, whereas a non-string value makes the library throw, which
        // the catch below also handles.
        const std::string shaderName = j.value("shader", std::string());
        m->shader = Shader::Find(shaderName);
        if (!m->shader) m->shader = Shader::Named(shaderName);
        if (auto it = j.find("renderQueue"); it != j.end()) {
            if (!it->is_number_integer()) throw Bad("renderQueue is not a whole number");
            m->setRenderQueue(it->get<int>());
        }
        if (auto it = j.find("enableInstancing"); it != j.end()) {
            if (!it->is_boolean()) throw Bad("enableInstancing is not true or false");
            m->enableInstancing = it->get<bool>();
        }
        if (auto it = j.find("keywords"); it != j.end()) {
            if (!it->is_array()) throw Bad("keywords is not a list");
            for (auto& k : *it) {
                if (!k.is_string()) throw Bad("keywords is not a list of names");
                m->EnableKeyword(k.get<std::string>());
            }
        }
        eachOf(j, "floats", [&](const std::string& k, const json& v) {
            if (!v.is_number()) throw Bad("floats." + k + " is not a number");
            m->floats[k] = v.get<double>();
        });
        eachOf(j, "texts", [&](const std::string& k, const json& v) {
            if (!v.is_string()) throw Bad("texts." + k + " is not a text");
            m->texts[k] = v.get<std::string>();
        });
        eachOf(j, "vectors", [&](const std::string& k, const json& v) {
            m->vectors[k] = numbers(v, "vectors." + k, false);
        });
        eachOf(j, "colors", [&](const std::string& k, const json& v) {
            Vector4 c = numbers(v, "colors." + k, true);
            // Going through SetColor reduces the channels to the 8-bit form the map stores.
            m->SetColor(k, Color{c.x, c.y, c.z, c.w});
        });
        eachOf(j, "textures", [&](const std::string& k, const json& v) {
            if (!v.is_string()) throw Bad("textures." + k + " is not a content address");
            std::string why;
            // An empty resolver gives null with no reason, so the generic "no texture" message is
            // used. One unresolved texture rejects the whole material.
            auto t = resolve ? resolve(v.get<std::string>(), why) : nullptr;
            if (!t)
                throw Bad("textures." + k + ": " +
                          (why.empty() ? "no texture " + v.get<std::string>() : why));
            m->textures[k] = std::move(t);
        });
        return m;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

} // namespace zq
