#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"

namespace zq {

// The step scheduler. This form only holds the single instance; the queue
// of stepped routines arrives with its own work.
class ZqCoroutineManager : public Component, public ComponentInstance<ZqCoroutineManager> {
public:
    const char* typeName() const override { return "ZqCoroutineManager"; }
    void awake() override;
};

} // namespace zq
