#include "render/volume/circle_based_bloom.h"

namespace zq {

const char* CircleBasedBloom::typeName() const { return "CircleBasedBloom"; }

} // namespace zq
