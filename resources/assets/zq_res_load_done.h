#pragma once
#include "platform/base/value.h"

#include <functional>
#include <memory>
#include <string>

namespace zq {
class Asset;
}

namespace zq::ZqFw {

// A legacy load's callback: the loaded object, the caller's parameter and
// the asset name it asked for.
using OnResLoadDone =
    std::function<void(const std::shared_ptr<Asset>& obj, const Value& param, const std::string& name)>;

} // namespace zq::ZqFw
