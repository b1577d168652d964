#pragma once
// How ZqUtil is bound whole: registerUtilLua makes the one class builder and
// hands it to each family's binder in turn. A new family adds its binder
// here, defines it in its own zq_util_<family>_lua.cpp, and calls it from
// registerUtilLua; overloads of one name go into the same builder entry, so
// a family may add a further overload to a name another family bound. A
// binder also gets the state, for the helper classes its members return.
#include "core/util/zq_util.h"
#include "platform/lua/lua_bind.h"

namespace zq {

using ZqUtilBuilder = lua::ClassBuilder<ZqUtil>;

// Paths, files, text, time and the logging switches.
void bindZqUtilPaths(lua::LuaState& state, ZqUtilBuilder& b);
// Images: photos from the device, handed to the scripts as byte strings.
void bindZqUtilImages(lua::LuaState& state, ZqUtilBuilder& b);
// Device, platform, network and channel checks.
void bindZqUtilDevice(lua::LuaState& state, ZqUtilBuilder& b);
// The rendering rows that need only the render stand-in.
void bindZqUtilRendering(lua::LuaState& state, ZqUtilBuilder& b);
// MD5 texts, the account-deletion signature, text tokens; PlayRigAnim; the
// texture rows (sprites over textures, textures from picture bytes, Base64).
void bindZqUtilHashesAndMedia(lua::LuaState& state, ZqUtilBuilder& b);

} // namespace zq
