#pragma once
#include "platform/engine/math.h"

#include <cstdint>

namespace zq::OmbrelEng {

// A sprite's nine-slice border in pixels. Read-only once made.
class Border {
public:
    Border(std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t left)
        : top_(top), right_(right), bottom_(bottom), left_(left) {}
    std::int32_t Top() const { return top_; }
    std::int32_t Right() const { return right_; }
    std::int32_t Bottom() const { return bottom_; }
    std::int32_t Left() const { return left_; }
    // (left, bottom, right, top): the order the toolkit's sprite borders use.
    Vector4 ToVector4() const;

private:
    std::int32_t top_, right_, bottom_, left_;
};

} // namespace zq::OmbrelEng
