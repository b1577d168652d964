#include "render/volume/motion_blur_new.h"

namespace zq {

const char* MotionBlurNew::typeName() const { return "MotionBlurNew"; }

} // namespace zq
