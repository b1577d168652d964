#pragma once
#include "platform/render/scriptable_renderer.h"

#include <memory>
#include <vector>

namespace zq {

// The project's forward renderer: the pipeline's renderer whose live
// feature list the scripts switch by name.
class CustomForwardRenderer : public ScriptableRenderer {
public:
    std::vector<std::shared_ptr<ScriptableRendererFeature>>& GetRendererFeatures() { return features(); }
};

} // namespace zq
