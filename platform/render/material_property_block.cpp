#include "platform/render/material_property_block.h"

#include "platform/render/texture.h"

namespace zq {

void MaterialPropertyBlock::Clear() {
    floats_.clear();
    vectors_.clear();
    textures_.clear();
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4{} : it->second;
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    const Vector4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

bool operator==(const MaterialPropertyBlock& a, const MaterialPropertyBlock& b) {
    auto same = [](const Vector4& x, const Vector4& y) { return x.x == y.x && x.y == y.y && x.z == y.z && x.w == y.w; };
    if (a.floats_ != b.floats_ || a.textures_ != b.textures_ || a.vectors_.size() != b.vectors_.size()) return false;
    for (auto ia = a.vectors_.begin(), ib = b.vectors_.begin(); ia != a.vectors_.end(); ++ia, ++ib)
        if (ia->first != ib->first || !same(ia->second, ib->second)) return false;
    return true;
}

} // namespace zq
