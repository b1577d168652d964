#pragma once
#include "platform/base/value.h"

#include <optional>
#include <vector>

namespace zq {

// A request's float list item: a boxed list of floats, or of numbers; none
// for anything else (a list holding a non-number included).
std::optional<std::vector<float>> FloatListOf(const Value& v);

} // namespace zq
