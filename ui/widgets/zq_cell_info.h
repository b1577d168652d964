#pragma once
#include "platform/base/value.h"
#include "platform/engine/ref.h"

#include <cstdint>
#include <memory>

namespace zq {

class GameObject;
class RectTransform;

// One item object of a recycling list as the scripts see it: the data index
// it shows now, the object (a copy of the list's template), its rectangle
// (set each time it is bound to a slot) and a free field for the scripts,
// which the list never reads.
class ZqCellInfo {
public:
    std::int32_t index = 0;
    Ref<GameObject> obj;
    Ref<RectTransform> transCell;
    Value param;
};
using ZqCellInfoPtr = std::shared_ptr<ZqCellInfo>;

} // namespace zq
