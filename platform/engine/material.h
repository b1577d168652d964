#pragma once
#include "platform/engine/asset.h"

#include <map>
#include <string>

namespace zq {

// A shader's name with named number and text properties.
class Material : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Material;
    AssetKind kind() const override { return kKind; }

    std::string shader;
    std::map<std::string, double> floats;
    std::map<std::string, std::string> texts;
};

} // namespace zq
