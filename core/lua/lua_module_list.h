#pragma once
#include "core/lua/lua_module.h"
#include "platform/engine/component.h"

#include <span>
#include <vector>

namespace zq {

// The binding modules that a Lua host on the same object registers on each
// new state, in this order. The executable puts it on the host's object
// (the game scene's "main") before the host exists, so that a host added
// later, by the entry component or by a restart, finds the same list; a
// second client (the preview client) puts its own list there instead.
class LuaModuleList : public Component {
public:
    LuaModuleList() = default;
    explicit LuaModuleList(std::span<const LuaModule> modules) : modules_(modules.begin(), modules.end()) {}

    const char* typeName() const override { return "LuaModuleList"; }

    std::span<const LuaModule> modules() const { return modules_; }
    void setModules(std::span<const LuaModule> modules) { modules_.assign(modules.begin(), modules.end()); }

private:
    std::vector<LuaModule> modules_;
};

} // namespace zq
