#pragma once
#include "platform/engine/engine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class UniversalRenderPipelineAsset;

// The engine's quality levels: their names (from the package's
// "Settings/quality_settings.json": {"names": [...], "current": n}), the
// current one, and the render pipeline asset each may carry. Level changes
// are recorded for tests.
class QualitySettings {
public:
    enum class ColorSpace { Gamma, Linear };
    explicit QualitySettings(Engine& engine);
    static QualitySettings& current() { return Engine::current().extension<QualitySettings>(); }

    const std::vector<std::string>& names() const { return names_; }
    void setNames(std::vector<std::string> names);
    int GetQualityLevel() const { return level_; }
    // Clamped to the levels there are (with a warning when it had to be).
    void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // Every SetQualityLevel, as asked.
    const std::vector<int>& levelRequests() const { return requests_; }

    // The current level's pipeline asset, else the default one (RenderPipeline::asset).
    std::shared_ptr<UniversalRenderPipelineAsset> renderPipeline() const;
    // The detail levels the current level draws: the finest level kept, and
    // the bias on the distances the levels switch at.
    int maximumLODLevel = 0;
    float lodBias = 1;
    // How colours are blended: 8-bit targets read and write sRGB in linear space.
    ColorSpace activeColorSpace = ColorSpace::Linear;
    void setRenderPipeline(int level, std::shared_ptr<UniversalRenderPipelineAsset> asset);

    void applyJson(std::string_view text);

private:
    std::vector<std::string> names_{"Default"};
    std::vector<std::shared_ptr<UniversalRenderPipelineAsset>> pipelines_{nullptr};
    std::vector<int> requests_;
    int level_ = 0;
};

} // namespace zq
