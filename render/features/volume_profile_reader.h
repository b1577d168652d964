#pragma once
#include "platform/content/data_asset.h"
#include "platform/content/template_component_readers.h"

#include <memory>

namespace zq {

class VolumeProfile;

// A post-processing profile (docs/CONTENT.md, "Volume profiles"): a data
// asset of the type "VolumeProfile" whose `components` list the effects, each
// `{"type", "active", <field>: <value>}`, at most one of a type. Textures are
// content addresses recorded on links. Throws content::fields::Bad naming the
// field for a wrong shape, an unknown or repeated effect type or a data asset
// of another type.
std::shared_ptr<VolumeProfile> readVolumeProfile(const content::DataAsset& data, content::TemplateLinks& links);

} // namespace zq
