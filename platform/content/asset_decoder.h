#pragma once
#include "platform/content/template_component_readers.h"
#include "platform/engine/asset.h"
#include "platform/engine/image_decoder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zq::content {

// Makes an asset of a kind from its stored bytes (docs/CONTENT.md, "Asset
// payloads"). Atlases and rich-text sprite assets name their picture by an
// entry of the same store, which `sibling` reads.
class AssetDecoder {
public:
    using SiblingReader = std::function<std::optional<std::string>(const std::string& name)>;
    // How a template finds the assets its components name by content address
    // (docs/CONTENT.md, "References inside templates").
    using AssetResolver = TemplateLinks::AssetResolver;

    // Null, with the reason in error, for bytes that do not make that kind.
    static std::shared_ptr<Asset> decode(AssetKind kind, std::string_view bytes, const SiblingReader& sibling,
                                         const ImageCaps& caps, std::string& error,
                                         const AssetResolver& assets = nullptr);
};

} // namespace zq::content
