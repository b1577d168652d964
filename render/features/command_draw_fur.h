#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <memory>

namespace zq {

class Material;
class Renderer;

// Shell fur: the object's mesh drawn again as instanced shells each frame.
// It draws only when the quality manager is there with a level above 1;
// otherwise it switches itself off when it starts.
class CommandDrawFur : public Component {
public:
    const char* typeName() const override { return "CommandDrawFur"; }
    CommandDrawFur() = default;
    CommandDrawFur(const CommandDrawFur& o)
        : Component(o), target(o.target), furMaterial(o.furMaterial), shellCount(o.shellCount) {}

    Ref<Renderer> target;
    std::shared_ptr<Material> furMaterial;
    int shellCount = 16;

    void start() override;
    void lateUpdate() override;
};

} // namespace zq
