#pragma once
#include "core/lua/lua_module.h"
#include "platform/content/content_module.h"

#include <span>

namespace zq::app {

// The preview client's binding modules: the client's rows without the
// game-server connection ("tcp"), which the preview does not have, and the
// preview's own row ("preview").
std::span<const LuaModule> previewLuaModules();
// The preview client's content modules: the client's, and the readers of the
// developers' test components ("devtools").
std::span<const content::ContentModule> previewContentModules();

} // namespace zq::app
