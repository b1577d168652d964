#pragma once
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

#include <string>

namespace zq::EasyGPUInstancing {

// A child object that follows one baked tag of its animator's clips.
struct RendererAttached {
    std::string attachedTag;
    // Weak: an attachment whose object is gone is skipped.
    Ref<Transform> transform;
    // The last tag matrix applied; kept while no clip plays.
    Matrix4x4 lastMatrix;
};

} // namespace zq::EasyGPUInstancing
