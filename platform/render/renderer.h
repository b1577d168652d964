#pragma once
#include "platform/engine/component.h"
#include "platform/render/material.h"

#include <memory>

namespace zq {

// What every drawing component shares: the order it draws in within its
// sorting layer. The stand-in draws nothing; the order is kept so that code
// placing effects above a canvas can be checked.
class Renderer : public Component {
public:
    const char* typeName() const override { return "Renderer"; }
    int sortingLayerID = 0;
    int sortingOrder = 0;

    // The material shared with every renderer that uses it.
    std::shared_ptr<Material> sharedMaterial;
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

private:
    std::shared_ptr<Material> instance_;
};

} // namespace zq
