/*
 * Gives antialiasing modes their display names and points a copied camera stack at the copies of
 * its cameras.
 */
#include "platform/render/universal_additional_camera_data.h"

#include "platform/engine/object_remap.h"
#include "platform/render/camera.h"

namespace zq {

const char* antialiasingModeName(AntialiasingMode m) {
    switch (m) {
    case AntialiasingMode::None:
        return "None";
    case AntialiasingMode::FastApproximateAntialiasing:
        return "FXAA";
    case AntialiasingMode::SubpixelMorphologicalAntiAliasing:
        return "SMAA";
    }
    // Reached by a value that is none of the enumerators above.
    return "?";
}

void UniversalAdditionalCameraData::remapReferences(const ObjectRemap& copies) {
    // By reference, so that the stack's own entries are replaced.
    for (auto& c : cameraStack) copies.apply(c);
}

} // namespace zq
