/*
 * Numbers a box's vertical anchoring from 0 to 3.
 */
#pragma once

namespace zq::OmbrelEng {

enum class AnchorYType { Top = 0, Middle = 1, Bottom = 2, Stretch = 3 };

} // namespace zq::OmbrelEng
