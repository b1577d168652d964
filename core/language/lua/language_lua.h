#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqLanguage for the scripts: Init([code]), GetLang(key, id [, ignoreWarning])
// (nil when the section lacks the id), GetLangCustom(key [, upper]),
// GetLangCustomWithSpace(key [, count]), GetServerWaitTime(min),
// SetLangCustom(key, value), Destroy() and the field langCode. A missing or
// malformed language file is a Lua error from Init.
void registerLanguageLua(lua::LuaState& state);

} // namespace zq
