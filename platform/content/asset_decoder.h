#pragma once
#include "platform/content/asset_decoders.h"
#include "platform/engine/asset.h"
#include "platform/render/image_decoder.h"

#include <memory>
#include <string>
#include <string_view>

namespace zq::content {

// Makes an asset of a kind from its stored bytes (docs/CONTENT.md, "Asset
// payloads") through the process's decoder table. Atlases and rich-text
// sprite assets name their picture by an entry of the same store, which
// `sibling` reads.
class AssetDecoder {
public:
    using SiblingReader = AssetDecoders::SiblingReader;
    // How a template finds the assets its components name by content address
    // (docs/CONTENT.md, "References inside templates").
    using AssetResolver = AssetDecoders::AssetResolver;

    // Null, with the reason in error, for bytes that do not make that kind.
    static std::shared_ptr<Asset> decode(AssetKind kind, std::string_view bytes, const SiblingReader& sibling,
                                         const ImageCaps& caps, std::string& error,
                                         const AssetResolver& assets = nullptr);

    // The content stand-in's own forms of the built-in kinds, which every
    // decoder table starts with.
    static void addBuiltInForms(AssetDecoders& decoders);
};

} // namespace zq::content
