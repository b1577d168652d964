#pragma once
#include "platform/engine/asset.h"

#include <string>

namespace zq {

// A file's bytes, read as text by whoever asks.
class TextAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::TextAsset;
    AssetKind kind() const override { return kKind; }

    std::string text;
};

} // namespace zq
