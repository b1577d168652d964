#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"

#include <memory>
#include <vector>

namespace zq {

// What every drawing component shares: the order it draws in within its
// sorting layer and its material. Enabled renderers on active objects are
// known to the render pipeline, which culls them by layer for each camera
// and records the draws; nothing is drawn.
class Renderer : public Component {
public:
    const char* typeName() const override { return "Renderer"; }
    Renderer() = default;
    // A copy is a renderer of its own (not yet known to the pipeline).
    Renderer(const Renderer& o)
        : Component(o), sortingLayerID(o.sortingLayerID), sortingOrder(o.sortingOrder),
          sharedMaterial(o.sharedMaterial), lightProbeUsage(o.lightProbeUsage), receiveShadows(o.receiveShadows),
          shadowCastingMode(o.shadowCastingMode), reflectionProbeUsage(o.reflectionProbeUsage),
          instance_(o.instance_), moreMaterials_(o.moreMaterials_) {}

    int sortingLayerID = 0;
    int sortingOrder = 0;

    // The material shared with every renderer that uses it.
    std::shared_ptr<Material> sharedMaterial;

    // Every material slot, the first being sharedMaterial; a slot may be
    // empty. The frame record draws the first.
    std::vector<std::shared_ptr<Material>> sharedMaterials() const;
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    enum class LightProbeUsage { Off = 0, BlendProbes = 1, UseProxyVolume = 2, CustomProvided = 4 };
    enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
    enum class ReflectionProbeUsage { Off = 0, BlendProbes = 1, BlendProbesAndSkybox = 2, Simple = 3 };
    LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
    bool receiveShadows = true;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
    // This renderer's own copy of the shared material, made on first use
    // (named after it with " (Instance)"); null without a shared material.
    std::shared_ptr<Material> material() {
        if (!instance_ && sharedMaterial) {
            instance_ = std::make_shared<Material>(*sharedMaterial);
            instance_->name = sharedMaterial->name + " (Instance)";
        }
        return instance_;
    }
    // Drops the own copy (the next material() makes a new one).
    void destroyMaterialInstance() { instance_.reset(); }

    // Keeps a copy of the block, replacing the one it had; an empty block
    // takes the overrides away. A copied renderer starts without one.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // The block it keeps (empty when none).
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }
    // How many times a block was given, for tests that count applications.
    int propertyBlockSets() const { return blockSets_; }
    // What the renderer draws with: its own copy once made, else the shared one.
    Material* drawnMaterial() const { return instance_ ? instance_.get() : sharedMaterial.get(); }

    void onEnable() override;
    void onDisable() override;

    // Whether some camera saw it in the last frame drawn; false once disabled.
    bool isVisible() const { return visible_; }
    // The box it covers in its object's frame, when it knows one (centre and
    // size); without it the renderer counts as its object's position.
    virtual bool localBounds(Vector2& /*center*/, Vector2& /*size*/) const { return false; }

private:
    friend class RenderPipeline;
    friend class RendererVisibility;
    bool visible_ = false;
    std::shared_ptr<Material> instance_;
    MaterialPropertyBlock block_;
    int blockSets_ = 0;
    // The slots after the first.
    std::vector<std::shared_ptr<Material>> moreMaterials_;
    // Where the render pipeline keeps it while it is enabled.
    int slot_ = -1;
};

} // namespace zq
