#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"

namespace zq {

// The HTTP helper. This form only holds the single instance, set when the
// component is created; requests arrive with their own work.
class ZqHttpMgr : public Component, public ComponentInstance<ZqHttpMgr> {
public:
    const char* typeName() const override { return "ZqHttpMgr"; }
    void awake() override;
};

} // namespace zq
