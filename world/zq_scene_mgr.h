#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"

namespace zq {

// The scene manager; the single instance is set at creation.
class ZqSceneMgr : public Component, public ComponentInstance<ZqSceneMgr> {
public:
    const char* typeName() const override { return "ZqSceneMgr"; }
    void awake() override;
};

} // namespace zq
