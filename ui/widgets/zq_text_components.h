#pragma once
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

#include <typeinfo>

namespace zq {

// The object's plain text component: a Text that is not a rich text (which
// derives from it and is looked up on its own).
inline Text* plainTextOf(const GameObject& g) {
    for (Text* t : g.getComponents<Text>())
        if (typeid(*t) == typeid(Text)) return t;
    return nullptr;
}

} // namespace zq
