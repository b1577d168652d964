#pragma once
#include <string>
#include <utility>

namespace zq::OmbrelEng {

// A spacing given for the pair of list items named Item1 and Item2. Read-only once made.
class SpecialSpacing {
public:
    SpecialSpacing(std::string item1, std::string item2, float spacing)
        : item1_(std::move(item1)), item2_(std::move(item2)), spacing_(std::move(spacing)) {}
    const std::string& Item1() const { return item1_; }
    const std::string& Item2() const { return item2_; }
    const float& Spacing() const { return spacing_; }

private:
    std::string item1_;
    std::string item2_;
    float spacing_;
};

} // namespace zq::OmbrelEng
