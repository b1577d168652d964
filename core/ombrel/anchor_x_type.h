/*
 * Numbers a box's horizontal anchoring from 0 to 3.
 */
#pragma once

namespace zq::OmbrelEng {

enum class AnchorXType { Left = 0, Center = 1, Right = 2, Stretch = 3 };

} // namespace zq::OmbrelEng
