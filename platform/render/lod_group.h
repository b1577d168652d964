#pragma once
#include "platform/engine/component.h"

namespace zq {

// Levels of detail of an object; which one shows can be forced.
class LODGroup : public Component {
public:
    const char* typeName() const override { return "LODGroup"; }
    int lodCount = 1;
    // -1: chosen by distance.
    int forcedLod() const { return forcedLod_; }
    void ForceLOD(int index) { forcedLod_ = index < 0 ? -1 : index; }

private:
    int forcedLod_ = -1;
};

} // namespace zq
