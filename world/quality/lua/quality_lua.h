#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// The quality face (module "quality"; needs "engine" and "util" first): ZqGfxMgr,
// GfxEffectType, QualityLevel, ZqGameConst, ZqCommonConst and
// ZqUtil.GetSceneAdaptiveRatio.
void registerQualityLua(lua::LuaState& state);

} // namespace zq
