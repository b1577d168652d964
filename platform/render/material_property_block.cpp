/*
 * Stores per-name overrides and compares two blocks by what they currently set. Scalars, vectors
 * and textures exist exactly while their map entry does, but array entries outlive Clear with
 * their flag lowered so their buffers can be reused. Anything that reads arrays must therefore go
 * by the flag and not by the entry's presence, which the helpers below take care of.
 */
#include "platform/render/material_property_block.h"

#include "platform/render/texture.h"

namespace zq {

namespace {

// The lookup works on the view directly, so a key string is built only for a new name. Assigning
// reuses the vector's capacity; the values must not point into the array being replaced.
template <class Map, class T>
void setArray(Map& map, std::string_view name, std::span<const T> values) {
    auto it = map.find(name);
    if (it == map.end()) it = map.emplace(std::string(name), typename Map::mapped_type{}).first;
    it->second.set = true;
    it->second.values.assign(values.begin(), values.end());
}

// An array set to zero elements gives a pointer to an empty vector, not null. The pointer refers
// to the block's own storage, so a later set of the same name changes what it shows.
template <class Map>
auto getArray(const Map& map, std::string_view name) -> decltype(&map.begin()->second.values) {
    auto it = map.find(name);
    return it == map.end() || !it->second.set ? nullptr : &it->second.values;
}

template <class Map>
std::vector<std::string> setNames(const Map& map) {
    std::vector<std::string> out;
    for (const auto& [name, a] : map)
        if (a.set) out.push_back(name);
    return out;
}

// Checking the map for emptiness would not do, since cleared arrays leave entries behind.
template <class Map>
bool anySet(const Map& map) {
    for (const auto& e : map)
        if (e.second.set) return true;
    return false;
}

} // namespace

void MaterialPropertyBlock::Clear() {
    floats_.clear();
    vectors_.clear();
    textures_.clear();
    // After setting "a" to three values and clearing, GetFloatArray("a") is null, yet the entry
    // still owns room for three.
    for (auto& e : floatArrays_) e.second.set = false;
    for (auto& e : vectorArrays_) e.second.set = false;
    sh_.clear();
}

// Presence counts, not value: a float set to 0, a null texture or a zero-length array makes the
// block non-empty.
bool MaterialPropertyBlock::isEmpty() const {
    return floats_.empty() && vectors_.empty() && textures_.empty() && !anySet(floatArrays_) &&
           !anySet(vectorArrays_) && sh_.empty();
}

void MaterialPropertyBlock::SetFloatArray(std::string_view name, std::span<const float> values) {
    setArray(floatArrays_, name, values);
}

void MaterialPropertyBlock::SetVectorArray(std::string_view name, std::span<const Vector4> values) {
    setArray(vectorArrays_, name, values);
}

const std::vector<float>* MaterialPropertyBlock::GetFloatArray(std::string_view name) const {
    return getArray(floatArrays_, name);
}

const std::vector<Vector4>* MaterialPropertyBlock::GetVectorArray(std::string_view name) const {
    return getArray(vectorArrays_, name);
}

std::vector<std::string> MaterialPropertyBlock::floatArrayNames() const { return setNames(floatArrays_); }

std::vector<std::string> MaterialPropertyBlock::vectorArrayNames() const { return setNames(vectorArrays_); }

// A stored 0 and an absent name look alike here; HasFloat tells them apart.
float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4{} : it->second;
}

// Reads the vector map, so it also returns what SetVector stored under the name.
Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    const Vector4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

// Numbers are compared exactly, so a block holding NaN differs even from itself. Textures match by
// pointer, not by content.
bool operator==(const MaterialPropertyBlock& a, const MaterialPropertyBlock& b) {
    auto same = [](const Vector4& x, const Vector4& y) { return x.x == y.x && x.y == y.y && x.z == y.z && x.w == y.w; };
    if (a.floats_ != b.floats_ || a.textures_ != b.textures_ || a.vectors_.size() != b.vectors_.size() ||
        a.sh_ != b.sh_)
        return false;
    // The size check above keeps the second iterator in range; both maps are sorted, so equal
    // blocks line up name by name.
    for (auto ia = a.vectors_.begin(), ib = b.vectors_.begin(); ia != a.vectors_.end(); ++ia, ++ib)
        if (ia->first != ib->first || !same(ia->second, ib->second)) return false;
    auto sameFloats = [&](std::string_view n) {
        const auto *x = a.GetFloatArray(n), *y = b.GetFloatArray(n);
        return x && y && *x == *y;
    };
    auto sameVectors = [&](std::string_view n) {
        const auto *x = a.GetVectorArray(n), *y = b.GetVectorArray(n);
        if (!x || !y || x->size() != y->size()) return false;
        for (std::size_t i = 0; i < x->size(); ++i)
            if (!same((*x)[i], (*y)[i])) return false;
        return true;
    };
    // Comparing only the set names makes a block with cleared leftovers equal to one that never
    // had those arrays.
    const auto fa = a.floatArrayNames(), va = a.vectorArrayNames();
    if (fa != b.floatArrayNames() || va != b.vectorArrayNames()) return false;
    for (const auto& n : fa)
        if (!sameFloats(n)) return false;
    for (const auto& n : va)
        if (!sameVectors(n)) return false;
    return true;
}

} // namespace zq
