/*
 * Turns the JSON description of a shader into a Shader, answers lookups on it, and keeps the table
 * of shaders by name. FromJson does the reading: its helpers throw Bad at the first value they
 * can't accept, and one handler turns that into a null result with a reason, so a half-read shader
 * never reaches the caller. Reading doesn't register; Register does, and Find then sees the shader
 * for as long as something else holds it. The table and the maximum level of detail live in the
 * engine's ShaderGlobals.
 */
#include "platform/render/shader.h"

#include "platform/render/shader_globals.h"

#include <nlohmann/json.hpp>

namespace zq {

// The pointer goes into the properties vector, so adding or removing properties can leave it
// dangling.
const ShaderProperty* Shader::FindProperty(std::string_view property) const {
    for (auto& p : properties)
        if (p.name == property) return &p;
    return nullptr;
}

int Shader::FindPass(std::string_view passName) const {
    for (std::size_t i = 0; i < passes.size(); ++i)
        if (passes[i] == passName) return static_cast<int>(i);
    return -1;
}

// Without a current engine there is no maximum to compare with, and every shader counts as
// supported. The comparison is inclusive: a shader of lod 300 is supported at a maximum of 300 but
// not at 299.
bool Shader::isSupported() const {
    Engine* e = Engine::tryCurrent();
    return !e || lod <= e->extension<ShaderGlobals>().maximumLOD;
}

std::shared_ptr<Shader> Shader::Named(std::string name) {
    auto s = std::make_shared<Shader>();
    s->name = std::move(name);
    return s;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    Engine* e = Engine::tryCurrent();
    return e ? e->extension<ShaderGlobals>().find(name) : nullptr;
}

void Shader::Register(const std::shared_ptr<Shader>& shader) {
    if (Engine* e = Engine::tryCurrent()) e->extension<ShaderGlobals>().add(shader);
}

int Shader::globalMaximumLOD() { return ShaderGlobals::current().maximumLOD; }

void Shader::setGlobalMaximumLOD(int lod) { ShaderGlobals::current().maximumLOD = lod; }

namespace {

using nlohmann::json;

// Carries a reason from the parsing helpers up to FromJson, where its text becomes the error
// string.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Matches the exact spelling, case included; a type outside the table rejects the whole shader.
ShaderPropertyType typeOf(const std::string& t) {
    static const std::pair<const char*, ShaderPropertyType> kTypes[] = {
        {"Float", ShaderPropertyType::Float},   {"Range", ShaderPropertyType::Range},
        {"Int", ShaderPropertyType::Int},       {"Color", ShaderPropertyType::Color},
        {"Vector", ShaderPropertyType::Vector}, {"Texture", ShaderPropertyType::Texture}};
    for (auto& [n, k] : kTypes)
        if (t == n) return k;
    throw Bad("unknown property type \"" + t + "\"");
}

// Components missing from the list stay 0, so [1, 2] reads as (1, 2, 0, 0). The string what opens
// the error message, so that it names the value at fault.
Vector4 vec4(const json& v, const std::string& what, bool colour = false) {
    if (!v.is_array() || v.size() < 2 || v.size() > 4) throw Bad(what + " is not a list of 2 to 4 numbers");
    float c[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) throw Bad(what + " is not a list of numbers");
        c[i] = v[i].get<float>();
    }
    // A colour of three channels is opaque.
    if (v.size() == 3 && colour) c[3] = 1;
    return {c[0], c[1], c[2], c[3]};
}

// A missing type means Float. A type that isn't a string makes value() throw json's own exception,
// which FromJson also catches.
ShaderProperty property(const json& p) {
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string())
        throw Bad("a property without a name");
    ShaderProperty out;
    out.name = p["name"].get<std::string>();
    out.type = typeOf(p.value("type", std::string("Float")));
    const std::string what = out.name + " (" + p.value("type", std::string("Float")) + ") default";
    if (auto d = p.find("default"); d != p.end()) {
        switch (out.type) {
        case ShaderPropertyType::Float:
        case ShaderPropertyType::Range:
        case ShaderPropertyType::Int:
            if (!d->is_number()) throw Bad(what + " is not a number");
            out.defaultValue = {d->get<float>(), 0, 0, 0};
            break;
        case ShaderPropertyType::Color:
        case ShaderPropertyType::Vector:
            out.defaultValue = vec4(*d, what, out.type == ShaderPropertyType::Color);
            break;
        case ShaderPropertyType::Texture:
            if (!d->is_string()) throw Bad(what + " is not a texture name");
            out.defaultTexture = d->get<std::string>();
            break;
        }
    } else if (out.type == ShaderPropertyType::Texture) {
        // Only a texture without a default needs this; the other types keep the defaultValue that
        // ShaderProperty starts with.
        out.defaultTexture = "white";
    }
    if (auto r = p.find("range"); r != p.end()) {
        // Read through vec4, so at least two numbers are required; a third or fourth is accepted
        // and dropped.
        Vector4 v = vec4(*r, out.name + " range");
        out.range = {v.x, v.y};
    }
    return out;
}

} // namespace

std::shared_ptr<Shader> Shader::FromJson(std::string_view text, std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the first
    // check below reports like any other bad input.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    try {
        if (j.is_discarded() || !j.is_object()) throw Bad("shader is not a JSON object");
        if (!j.contains("name") || !j["name"].is_string()) throw Bad("shader without a name");
        auto s = std::make_shared<Shader>();
        s->name = j["name"].get<std::string>();
        if (auto it = j.find("passes"); it != j.end()) {
            if (!it->is_array() || it->empty()) throw Bad("passes is not a list of names");
            // A new shader starts with one unnamed pass, which has to go before the listed ones
            // are added or every index would be off by one. Since an empty list is refused, a
            // shader read here has at least one pass.
            s->passes.clear();
            for (auto& p : *it) {
                if (!p.is_string()) throw Bad("passes is not a list of names");
                s->passes.push_back(p.get<std::string>());
            }
        }
        if (auto it = j.find("properties"); it != j.end()) {
            if (!it->is_array()) throw Bad("properties is not a list");
            for (auto& p : *it) {
                ShaderProperty prop = property(p);
                // Checked before the push, as FindProperty returns the first match and a second
                // property of the same name could never be reached.
                if (s->HasProperty(prop.name)) throw Bad("property " + prop.name + " declared twice");
                s->properties.push_back(std::move(prop));
            }
        }
        if (auto it = j.find("renderQueue"); it != j.end()) {
            if (!it->is_number_integer()) throw Bad("renderQueue is not a whole number");
            s->renderQueue = it->get<int>();
        }
        if (auto it = j.find("lod"); it != j.end()) {
            if (!it->is_number_integer()) throw Bad("lod is not a whole number");
            s->lod = it->get<int>();
        }
        return s;
    } catch (const std::exception& e) {
        // Written only on failure; after a success error still holds whatever the caller had in
        // it.
        error = e.what();
        return nullptr;
    }
}

float ShaderGlobals::GetGlobalFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}

Vector4 ShaderGlobals::GetGlobalVector(const std::string& name) const {
    auto it = vectors.find(name);
    return it == vectors.end() ? Vector4{} : it->second;
}

// An entry outlives its shader, so lock() gives null both for a shader that has gone and, in
// effect, for a name never added.
std::shared_ptr<Shader> ShaderGlobals::find(const std::string& name) const {
    auto it = known_.find(name);
    return it == known_.end() ? nullptr : it->second.lock();
}

// A later shader of the same name replaces the earlier one. The key is the name at this moment;
// renaming the shader afterwards doesn't move its entry.
void ShaderGlobals::add(const std::shared_ptr<Shader>& shader) {
    if (shader) known_[shader->name] = shader;
}

} // namespace zq
