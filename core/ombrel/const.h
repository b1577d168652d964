#pragma once

namespace zq::OmbrelEng {

// The layout format these records describe.
struct Const {
    static constexpr const char* FormatVersion = "12";
};

} // namespace zq::OmbrelEng
