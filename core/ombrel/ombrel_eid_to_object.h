#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

#include <cstdint>

namespace zq {

// Which scene object was built for which layout element.
struct OmbrelEidToObject {
    std::uint32_t eid = 0;
    Ref<GameObject> gameObject;
};

} // namespace zq
