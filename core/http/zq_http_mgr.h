#pragma once
#include "platform/engine/component.h"

namespace zq {

// The HTTP helper. This form only holds the single instance, set when the
// component is created; requests arrive with their own work.
class ZqHttpMgr : public Component {
public:
    static ZqHttpMgr* instance();
    static void setInstance(ZqHttpMgr* m);
    const char* typeName() const override { return "ZqHttpMgr"; }
    void awake() override;
};

} // namespace zq
