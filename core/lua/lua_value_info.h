#pragma once
#include <string>

namespace zq {

// A record the scripts create and fill; the client's own code does not use it.
struct LuaValueInfo {
    std::string name;
    std::string valueType;
    std::string valueStr;
    bool isValue = false;
};

} // namespace zq
