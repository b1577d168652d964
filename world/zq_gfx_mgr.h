#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"

namespace zq {

// Graphics quality. The class does not set its instance itself: whoever adds
// it stores it (the entry component does).
class ZqGfxMgr : public Component, public ComponentInstance<ZqGfxMgr> {
public:
    const char* typeName() const override { return "ZqGfxMgr"; }

    // The rendering resolution over the device's native one (1 or less).
    float resolutionRate = 1;
};

} // namespace zq
