#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"

namespace zq {

// The URL download cache. This form only holds the single instance.
class ZqCacheMgr : public Component, public ComponentInstance<ZqCacheMgr> {
public:
    const char* typeName() const override { return "ZqCacheMgr"; }
    void awake() override;
};

} // namespace zq
