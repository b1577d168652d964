#pragma once
#include "platform/engine/asset.h"

#include <memory>
#include <vector>

namespace zq {

class CustomForwardRenderer;
class ScriptableRendererFeature;

// The renderer data asset of the project's forward renderer: its feature
// list and whether the camera colour target is left to the renderer's
// default while the features add their passes.
class CustomForwardRendererData {
public:
    bool m_isUseCustomTarget = false;
    bool isUseCustomTarget() const { return m_isUseCustomTarget; }
    std::vector<std::shared_ptr<ScriptableRendererFeature>> rendererFeatures;
    // The renderer resources: shaders the features find by name, which are
    // found only while something holds them.
    std::vector<std::shared_ptr<Asset>> resources;

    // A renderer with the flag and the features (each created as it is added).
    std::shared_ptr<CustomForwardRenderer> Create() const;
};

} // namespace zq
