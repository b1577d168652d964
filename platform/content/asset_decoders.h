#pragma once
#include "platform/base/process_instance.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/asset.h"
#include "platform/render/image_decoder.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zq::content {

// The payload forms of the asset kinds, by kind (docs/CONTENT.md, "Asset
// payloads"): the content stand-in's own forms of the built-in kinds are
// there from the start; a toolkit adds the forms of the kinds it brings,
// by name, through its content module. One instance serves the content
// system and the built-in resources.
class AssetDecoders : public ProcessInstance<AssetDecoders> {
public:
    // Reads another entry of the same store (an atlas's picture).
    using SiblingReader = std::function<std::optional<std::string>(const std::string& name)>;
    using AssetResolver = TemplateLinks::AssetResolver;
    struct Input {
        std::string_view bytes;
        const SiblingReader& sibling;
        const ImageCaps& caps;
        const AssetResolver& assets; // may be empty
    };
    // Makes the asset; throws std::exception with the reason for bytes that
    // do not make that kind.
    using Decoder = std::function<std::shared_ptr<Asset>(const Input& in)>;

    // With the built-in kinds' forms.
    AssetDecoders();

    // The form of a kind by its name: a built-in one is replaced, a new name
    // becomes a kind (registerAssetKind). Returns the kind.
    AssetKind add(const std::string& kindName, Decoder decoder);
    bool has(AssetKind kind) const { return decoders_.count(kind) != 0; }
    // Null, with the reason in error, for a kind without a form or bytes that
    // do not make it.
    std::shared_ptr<Asset> decode(AssetKind kind, const Input& in, std::string& error) const;

private:
    std::map<AssetKind, Decoder> decoders_;
};

} // namespace zq::content
