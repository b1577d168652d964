#pragma once
#include "core/lua/lua_module.h"
#include "platform/content/content_module.h"

#include <span>

namespace zq::app {

// The module rows every executable of the client starts from, in
// registration order: the Lua faces (each row with the rows it requires
// first) and the content modules (template readers and asset decoders).
// An executable takes them whole or edits them by name (ModuleTable).
std::span<const LuaModule> sharedLuaModules();
std::span<const content::ContentModule> sharedContentModules();

} // namespace zq::app
