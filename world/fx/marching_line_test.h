#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/ref.h"

#include <vector>

namespace zq {

class Transform;

// A scene's check of the marching lines: when it starts it draws one line
// between two of the scene's objects and keeps its handle.
class MarchingLineTest : public Component {
public:
    const char* typeName() const override { return "MarchingLineTest"; }

    Ref<Transform> marchingLineStart;
    Ref<Transform> marchingLineEnd;
    Color marchingLineColor{0.5f, 0.5f, 0.5f, 1};
    float marchingLineSpeed = 1;
    std::vector<int> m_lineHandles;

    void start() override;
    void remapReferences(const ObjectRemap& copies) override {
        copies.apply(marchingLineStart);
        copies.apply(marchingLineEnd);
    }
};

} // namespace zq
