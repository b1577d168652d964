#pragma once
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

#include <climits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zq {

class Shader;
class Texture;

// The shader state of one engine that is no single material's: the shaders
// known by name, the global maximum level of detail, and the global
// properties and keywords that command buffers and code set.
class ShaderGlobals {
public:
    explicit ShaderGlobals(Engine&) {}
    static ShaderGlobals& current() { return Engine::current().extension<ShaderGlobals>(); }

    int maximumLOD = INT_MAX;

    std::map<std::string, float> floats;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, Matrix4x4> matrices;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::set<std::string> keywords;
    std::map<std::string, std::vector<Vector4>> vectorArrays;

    void SetGlobalFloat(const std::string& name, float v) { floats[name] = v; }
    void SetGlobalVector(const std::string& name, Vector4 v) { vectors[name] = v; }
    void SetGlobalMatrix(const std::string& name, const Matrix4x4& m) { matrices[name] = m; }
    void SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> t) {
        textures[name] = std::move(t);
    }
    void SetGlobalVectorArray(const std::string& name, std::vector<Vector4> values) {
        vectorArrays[name] = std::move(values);
    }
    float GetGlobalFloat(const std::string& name) const;
    Vector4 GetGlobalVector(const std::string& name) const;
    void EnableKeyword(const std::string& k) { keywords.insert(k); }
    void DisableKeyword(const std::string& k) { keywords.erase(k); }
    bool IsKeywordEnabled(const std::string& k) const { return keywords.count(k) != 0; }

    std::shared_ptr<Shader> find(const std::string& name) const;
    void add(const std::shared_ptr<Shader>& shader);

private:
    // Held weakly: a shader goes with the last material or handle that holds it.
    std::map<std::string, std::weak_ptr<Shader>> known_;
};

} // namespace zq
