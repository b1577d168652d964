#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The chat adapter's Lua face: ParloCtrl with its 24 methods, the records
// UserInfo, UserExtraInfo, GameConfigInfo, ChannelBaseInfo, MessageExtra,
// GameInvite, TextWord and LightWeightMessage, and the value tables
// ChannelType, MessageType, Language, MuteType and UIEventType.
void registerChatLua(lua::LuaState& state);

} // namespace zq
