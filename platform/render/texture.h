#pragma once
#include "platform/engine/asset.h"

namespace zq {

// The base of the image kinds: a size. Nothing draws on a desktop.
class Texture : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Texture;
    AssetKind kind() const override { return kKind; }

    int width = 0;
    int height = 0;
};

} // namespace zq
