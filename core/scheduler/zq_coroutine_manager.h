#pragma once
#include "platform/engine/component.h"

namespace zq {

// The step scheduler. This form only holds the single instance; the queue
// of stepped routines arrives with its own work.
class ZqCoroutineManager : public Component {
public:
    // Null until the entry component has added the manager.
    static ZqCoroutineManager* Instance();
    const char* typeName() const override { return "ZqCoroutineManager"; }
    void awake() override;
};

} // namespace zq
