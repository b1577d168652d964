#pragma once
#include "platform/content/data_asset.h"
#include "platform/content/template_component_readers.h"

#include <memory>
#include <string>

namespace zq {
namespace content {
class ContentSystem;
}

class CustomForwardRendererData;

// The project renderer's data asset (docs/CONTENT.md, "Renderer data"): a
// data asset of the type "CustomForwardRendererData" with isUseCustomTarget,
// the renderer resources (shaders the features find by name, held while the
// data lives) and the features with type, name, active flag and settings.
// Content addresses are recorded on links and filled when it resolves.
// Throws content::fields::Bad naming the field for a wrong shape, an unknown
// feature type or a data asset of another type.
std::shared_ptr<CustomForwardRendererData> readRendererData(const content::DataAsset& data,
                                                            content::TemplateLinks& links);

// The renderer data at a content address, with every asset it names, loaded
// at once (the packaged bundles are local files); null with the reason.
std::shared_ptr<CustomForwardRendererData> loadRendererData(content::ContentSystem& system,
                                                            const std::string& address, std::string& error);

} // namespace zq
