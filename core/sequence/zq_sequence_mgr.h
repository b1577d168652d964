#pragma once
#include "platform/engine/component.h"

namespace zq {

// Advances the timed sequences each frame. This form only holds the single
// instance; the sequences themselves arrive with their own work.
class ZqSequenceMgr : public Component {
public:
    static ZqSequenceMgr* instance();
    static void setInstance(ZqSequenceMgr* m);
    const char* typeName() const override { return "ZqSequenceMgr"; }
    void awake() override;
};

} // namespace zq
