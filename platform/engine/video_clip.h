#pragma once
#include "platform/engine/asset.h"

#include <string>

namespace zq {

// A video: its facts only (nothing is decoded or shown on a desktop).
class VideoClip : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::VideoClip;
    AssetKind kind() const override { return kKind; }

    double length = 0;
    int width = 0;
    int height = 0;
    double frameRate = 0;
};

} // namespace zq
