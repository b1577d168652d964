#pragma once
#include "platform/engine/component.h"

#include <cstdint>

namespace zq {

// Reveals the initially hidden children of its object one by one with a
// pop-in: the first delay seconds after the start, each further one interval
// seconds after the previous (game time), at most fixedChildCount of them;
// then it disables itself. Enabled again, it goes on from activeIndex.
class ZqListItemShowAnim : public Component {
public:
    float delay = 0;
    float interval = 0;
    std::int32_t fixedChildCount = 0;
    std::int32_t activeIndex = 0;
    std::int32_t totalCount = 0;
    bool flag = false;
    float calcTime = 0;

    const char* typeName() const override { return "ZqListItemShowAnim"; }
    void start() override;
    void update() override;

private:
    void popIn(GameObject& item);
};

} // namespace zq
