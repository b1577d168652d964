#pragma once
// The twins' lists as the scripts and the buffs send them: boxed records
// in a boxed std::vector<Value>.
#include "platform/base/value.h"

#include <memory>
#include <utility>
#include <vector>

namespace zq::test {

template <class T>
Value boxed(T v) {
    return Value::box(std::make_shared<T>(std::move(v)));
}

inline Value list(std::vector<Value> items) { return boxed(std::move(items)); }

} // namespace zq::test
