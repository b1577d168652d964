#pragma once
#include <string_view>
#include <vector>

namespace zq::lua {

// The binding layer's own Lua side (runtime/*.lua), built into the library
// and run in this order by LuaState::start().
struct RuntimeScript {
    const char* name;
    std::string_view text;
};
const std::vector<RuntimeScript>& runtimeScripts();

} // namespace zq::lua
