#pragma once
#include <string>

namespace zq {

// One key/value pair of a layout's free data, as a template stores it.
struct OmbrelMetaUserData {
    std::string key;
    std::string value;
};

} // namespace zq
