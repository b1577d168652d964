#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// The content scenes' classes for the scripts (module "scene"; needs "engine" and "events" first: the event
// fields read back as the events' handler types).
void registerSceneLua(lua::LuaState& state);

} // namespace zq
