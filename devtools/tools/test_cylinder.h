#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <vector>

namespace zq {

class GameObject;

// A drum turning about x that shows many slots with a few items: an item
// that turns past rangeZ is moved on to the next free slot.
class TestCylinder : public Component {
public:
    const char* typeName() const override { return "TestCylinder"; }
    static constexpr const char* kTemplateName = "Template";

    float AngleSpeed = 0.1f; // degrees a frame
    float radius = 150;
    int clipCount = 30;
    int unitAngle = 0;
    int cachedItemCount = 3;
    int endIndex = 2;
    float rangeZ = -40;
    Vector3 center{};
    std::vector<Vector3> listLocalPos;
    std::vector<Ref<GameObject>> listCachedItem;
    Vector3 tempVec{};

    void start() override;
    void update() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    void place(GameObject& item, int slot);
};

} // namespace zq
