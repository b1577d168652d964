#pragma once
#include <memory>
#include <string>
#include <vector>

namespace zq {

class Material;
class Renderer;

// The render queues a draw of renderers takes, both ends included.
struct RenderQueueRange {
    int lowerBound = 0;
    int upperBound = 5000;
    static RenderQueueRange opaque() { return {0, 2500}; }
    static RenderQueueRange transparent() { return {2501, 5000}; }
    static RenderQueueRange all() { return {0, 5000}; }
};

enum class SortingCriteria { None = 0, CommonOpaque = 59, CommonTransparent = 23 };

// Per-object data the draw hands its shaders, as bits.
enum PerObjectData : int { PerObjectNone = 0, PerObjectMotionVectors = 1 << 10 };

// Which of the culled renderers a draw takes.
struct FilteringSettings {
    RenderQueueRange renderQueueRange = RenderQueueRange::all();
    int layerMask = -1;
    unsigned renderingLayerMask = 0xffffffffu;
};

// How a draw of renderers draws them: the shader pass tags it draws (a
// renderer whose shader has no pass of one of them is left out), sorting,
// per-object data, and a material that replaces every renderer's own.
struct DrawingSettings {
    std::vector<std::string> shaderPassNames;
    SortingCriteria sorting = SortingCriteria::None;
    int perObjectData = PerObjectNone;
    bool enableDynamicBatching = false;
    bool enableInstancing = false;
    std::shared_ptr<Material> overrideMaterial;
    int overrideMaterialPassIndex = 0;
};

// The camera's culling input: which layers it takes, and whether and how
// far out shadow casters are kept.
struct ScriptableCullingParameters {
    int cullingMask = -1;
    bool shadowCasters = true;
    float shadowDistance = 0;
};

// What a cull found: the enabled renderers on the culled layers, in the
// pipeline's order.
struct CullingResults {
    std::vector<const Renderer*> visibleRenderers;
};

} // namespace zq
