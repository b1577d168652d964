#pragma once
#include "platform/media/animation_curve.h"

#include <string>
#include <vector>

namespace zq {

// Which component of a material property a curve writes.
enum class MatPropertyType {
    Float = 0,
    VectorX = 1,
    VectorY = 2,
    VectorZ = 3,
    VectorW = 4,
    ColorR = 5,
    ColorG = 6,
    ColorB = 7,
    ColorA = 8,
};

// One material-animation clip: curves over seconds, each writing one
// component of one material property.
struct ZqActorMatAniItemProfile {
    std::string AnimationName;
    float AniTime = 0;
    std::vector<AnimationCurve> Curves;
    std::vector<MatPropertyType> PropertyType;
    std::vector<std::string> PropertyNames;
    bool HasV4Data = false;
    bool HasColorData = false;
    bool IsLoop = false;
};

} // namespace zq
