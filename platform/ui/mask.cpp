#include "platform/ui/mask.h"
#include "platform/ui/exact_component.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace zq {

bool Mask::Contains(Vector2 p) const {
    auto* rt = exactComponent<RectTransform>(gameObject());
    return !rt || rt->containsScreenPoint(p);
}

} // namespace zq
