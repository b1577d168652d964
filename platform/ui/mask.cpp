#include "platform/ui/mask.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace zq {

bool Mask::Contains(Vector2 p) const {
    auto* rt = gameObject().getComponent<RectTransform>();
    return !rt || rt->containsScreenPoint(p);
}

} // namespace zq
