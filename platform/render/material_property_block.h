#pragma once
#include "platform/engine/color.h"
#include "platform/engine/math.h"
#include "platform/render/spherical_harmonics.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class Texture;

// Per-renderer values that override its material's properties by name
// without copying the material. A renderer keeps a copy of the block it was
// given (Renderer::SetPropertyBlock); changing a block afterwards changes
// nothing until it is given again. Colours are kept as vectors (r, g, b, a).
class MaterialPropertyBlock {
public:
    void Clear();
    bool isEmpty() const;

    void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
    void SetVector(std::string_view name, Vector4 v) { vectors_[std::string(name)] = v; }
    void SetColor(std::string_view name, Color c) { SetVector(name, {c.r, c.g, c.b, c.a}); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) { textures_[std::string(name)] = std::move(t); }

    bool HasFloat(std::string_view name) const { return floats_.count(std::string(name)) != 0; }
    bool HasVector(std::string_view name) const { return vectors_.count(std::string(name)) != 0; }
    // 0 (zero vector, null texture) for a name the block does not set.
    float GetFloat(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    // Whole arrays by name, copied in. Clear() forgets them but keeps their
    // storage, so a block refilled every frame with arrays of the same sizes
    // allocates nothing.
    void SetFloatArray(std::string_view name, std::span<const float> values);
    void SetVectorArray(std::string_view name, std::span<const Vector4> values);
    // Null for a name the block does not set.
    const std::vector<float>* GetFloatArray(std::string_view name) const;
    const std::vector<Vector4>* GetVectorArray(std::string_view name) const;
    // The set arrays' names, in name order.
    std::vector<std::string> floatArrayNames() const;
    std::vector<std::string> vectorArrayNames() const;
    // Calls f(name, values) for each set array, in name order; allocates nothing.
    template <class F>
    void forEachFloatArray(F&& f) const {
        for (const auto& [name, a] : floatArrays_)
            if (a.set) f(name, a.values);
    }
    template <class F>
    void forEachVectorArray(F&& f) const {
        for (const auto& [name, a] : vectorArrays_)
            if (a.set) f(name, a.values);
    }

    // Light-probe lighting given by the caller (for renderers whose probe
    // usage is CustomProvided): the coefficients are copied in.
    void CopySHCoefficientArraysFrom(std::span<const SphericalHarmonicsL2> lightProbes) {
        sh_.assign(lightProbes.begin(), lightProbes.end());
    }
    const std::vector<SphericalHarmonicsL2>& shCoefficients() const { return sh_; }

    friend bool operator==(const MaterialPropertyBlock& a, const MaterialPropertyBlock& b);

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    template <class T>
    struct Array {
        bool set = false;
        std::vector<T> values;
    };
    std::map<std::string, Array<float>, std::less<>> floatArrays_;
    std::map<std::string, Array<Vector4>, std::less<>> vectorArrays_;
    std::vector<SphericalHarmonicsL2> sh_;
};

} // namespace zq
