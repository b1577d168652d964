#pragma once
#include <string>

namespace zq {

class ScriptableRenderer;
struct RenderingData;

// A feature of a renderer: adds its passes to each camera's frame while it
// is active. The renderer calls Create when the feature joins it.
class ScriptableRendererFeature {
public:
    virtual ~ScriptableRendererFeature() = default;
    // The kind of feature, as code that expects one checks it.
    virtual const char* typeName() const = 0;

    // The feature's name in its renderer.
    std::string name;
    bool isActive() const { return active_; }
    void SetActive(bool on) { active_ = on; }

    virtual void Create() {}
    virtual void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) = 0;

private:
    bool active_ = true;
};

} // namespace zq
