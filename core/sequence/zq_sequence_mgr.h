#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"

namespace zq {

// Advances the timed sequences each frame. This form only holds the single
// instance; the sequences themselves arrive with their own work.
class ZqSequenceMgr : public Component, public ComponentInstance<ZqSequenceMgr> {
public:
    const char* typeName() const override { return "ZqSequenceMgr"; }
    void awake() override;
};

} // namespace zq
