/*
 * Turns Border(1, 2, 3, 4), given top first, into (4, 3, 2, 1).
 */
#include "core/ombrel/border.h"

namespace zq::OmbrelEng {

Vector4 Border::ToVector4() const {
    return {static_cast<float>(left_), static_cast<float>(bottom_), static_cast<float>(right_),
            static_cast<float>(top_)};
}

} // namespace zq::OmbrelEng
