#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"

namespace zq {

// The asset facade. This form only holds the single instance; loading by
// resource type and name arrives with the content-address layer.
class ZqResMgr : public Component, public ComponentInstance<ZqResMgr> {
public:
    const char* typeName() const override { return "ZqResMgr"; }
    void awake() override;
};

} // namespace zq
