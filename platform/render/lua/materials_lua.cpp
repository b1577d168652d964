/*
 * Gives Lua scripts shaders and materials. A script usually finds a shader by name, builds a
 * material from it and then sets values and keywords on that material by name. The bindings
 * forward straight to the C++ methods, so the rules for unknown names and defaults are those of
 * Shader and Material.
 */
#include "platform/lua/lua_bind.h"
#include "platform/render/lua/render_lua_classes.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"

namespace zq {

void bindMaterials(lua::LuaState& state) {
    using namespace lua;
    // Two different limits are exposed: globalMaximumLOD is static and writable, while maximumLOD
    // reads the lod of one shader and has no setter. The shader's renderQueue is read-only too; a
    // script changes the queue on its material.
    ClassBuilder<Shader>(state, "Shader")
        .base<Asset>()
        .staticFunction("Find", [](const std::string& name) { return Shader::Find(name); })
        .staticProperty(
            "globalMaximumLOD", [] { return Shader::globalMaximumLOD(); },
            [](int lod) { Shader::setGlobalMaximumLOD(lod); })
        .property("passCount", [](Shader& s) { return s.passCount(); })
        .property("renderQueue", [](Shader& s) { return s.renderQueue; })
        .property("maximumLOD", [](Shader& s) { return s.lod; })
        .property("isSupported", [](Shader& s) { return s.isSupported(); })
        .method("HasProperty", [](Shader& s, const std::string& p) { return s.HasProperty(p); });
    ClassBuilder<Material>(state, "Material")
        .base<Asset>()
        .constructorFn([](std::shared_ptr<Shader> shader) {
            // A script calling Material(nil) gets an argument error here instead of a material
            // built without a shader.
            if (!shader) throw LuaArgError("Material needs a shader");
            // Made as a shared pointer, so a material created by a script can also be held by C++
            // owners such as a renderer's sharedMaterial.
            return std::make_shared<Material>(std::move(shader));
        })
        .property(
            "shader", [](Material& m) { return m.shader; },
            [](Material& m, std::shared_ptr<Shader> s) { m.shader = std::move(s); })
        .property(
            "renderQueue", [](Material& m) { return m.renderQueue(); },
            [](Material& m, int q) { m.setRenderQueue(q); })
        .property("passCount", [](Material& m) { return m.passCount(); })
        .method("HasProperty", [](Material& m, const std::string& p) { return m.HasProperty(p); })
        .method("SetFloat", [](Material& m, const std::string& p, float v) { m.SetFloat(p, v); })
        .method("GetFloat", [](Material& m, const std::string& p) { return m.GetFloat(p); })
        .method("SetInt", [](Material& m, const std::string& p, int v) { m.SetInt(p, v); })
        .method("GetInt", [](Material& m, const std::string& p) { return m.GetInt(p); })
        .method("EnableKeyword", [](Material& m, const std::string& k) { m.EnableKeyword(k); })
        .method("DisableKeyword", [](Material& m, const std::string& k) { m.DisableKeyword(k); })
        .method("IsKeywordEnabled", [](Material& m, const std::string& k) { return m.IsKeywordEnabled(k); });
}

} // namespace zq
