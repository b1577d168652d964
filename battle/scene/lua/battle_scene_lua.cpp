#include "battle/scene/lua/battle_scene_lua.h"

#include "battle/objects/battle_structs.h"
#include "battle/scene/world_scene_mgr.h"
#include "battle/units/scene_character.h"
#include "platform/lua/lua_bind.h"

#include <lua.hpp>

#include <memory>
#include <stdexcept>

namespace zq {

namespace {

// Items 1..n of the array a Lua reference stands for, read on the state it
// belongs to; its tables stay references, read again when an item needs them.
std::vector<Value> readArray(const Value& v) {
    auto ref = std::dynamic_pointer_cast<lua::LuaValueRef>(v.asLua());
    if (!ref || !ref->valid()) throw std::invalid_argument("the Lua list's state is closed");
    lua_State* L = ref->push();
    if (!L) throw std::invalid_argument("the Lua list's state is closed");
    std::vector<Value> out;
    if (lua_type(L, -1) != LUA_TTABLE) {
        lua_pop(L, 1);
        throw std::invalid_argument("a Lua list must be a table");
    }
    const int n = static_cast<int>(lua_objlen(L, -1));
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, -1, i);
        out.push_back(lua::Stack<Value>::get(L, lua_gettop(L)));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return out;
}

} // namespace

void registerBattleSceneLua(lua::LuaState& state) {
    using namespace lua;
    using W = WorldSceneMgr;

    ClassBuilder<CreateBattleObjectStruct>(state, "CreateBattleObjectStruct")
        .constructor<>()
        .field<&CreateBattleObjectStruct::Id>("Id")
        .field<&CreateBattleObjectStruct::respawn>("respawn")
        .property("position", [](const CreateBattleObjectStruct& r) { return std::vector<float>{r.position[0], r.position[1]}; },
                  [](CreateBattleObjectStruct& r, std::vector<float> p) {
                      if (p.size() != 2) throw std::invalid_argument("position needs (x, z)");
                      r.position[0] = p[0];
                      r.position[1] = p[1];
                  })
        .field<&CreateBattleObjectStruct::height>("height")
        .field<&CreateBattleObjectStruct::angleY>("angleY")
        .property("campType", [](const CreateBattleObjectStruct& r) { return static_cast<int>(r.campType); },
                  [](CreateBattleObjectStruct& r, int c) { r.campType = static_cast<CharacterCampType>(c); })
        .field<&CreateBattleObjectStruct::cfgId>("cfgId");
    ClassBuilder<UpdateBattleObjectStruct>(state, "UpdateBattleObjectStruct")
        .constructor<>()
        .field<&UpdateBattleObjectStruct::Id>("Id")
        .property("Type", [](const UpdateBattleObjectStruct& r) { return static_cast<int>(r.Type); },
                  [](UpdateBattleObjectStruct& r, int t) { r.Type = static_cast<UpdateObjectEnumType>(t); })
        .property("state", [](const UpdateBattleObjectStruct& r) { return static_cast<int>(r.state); },
                  [](UpdateBattleObjectStruct& r, int t) { r.state = static_cast<UpdateObjectStateType>(t); })
        .field<&UpdateBattleObjectStruct::actorId>("actorId");
    ClassBuilder<RemoveObjectStruct>(state, "RemoveObjectStruct")
        .constructor<>()
        .field<&RemoveObjectStruct::Id>("Id")
        .field<&RemoveObjectStruct::actorId>("actorId");
    ClassBuilder<BoneEffectStruct>(state, "BoneEffectStruct")
        .constructor<>()
        .field<&BoneEffectStruct::actorId>("actorId")
        .field<&BoneEffectStruct::localAngleY>("localAngleY")
        .field<&BoneEffectStruct::targetId>("targetId");
    ClassBuilder<TargetPosData>(state, "TargetPosData")
        .constructor<>()
        .field<&TargetPosData::posX>("posX")
        .field<&TargetPosData::posZ>("posZ")
        .field<&TargetPosData::height>("height")
        .field<&TargetPosData::time>("time");
    ClassBuilder<TargetDirData>(state, "TargetDirData")
        .constructor<>()
        .field<&TargetDirData::angleY>("angleY")
        .field<&TargetDirData::angleX>("angleX")
        .field<&TargetDirData::time>("time");
    ClassBuilder<SubObjData>(state, "SubObjData")
        .constructor<>()
        .field<&SubObjData::modelId>("modelId")
        .field<&SubObjData::isActive>("isActive");
    ClassBuilder<AnimationStruct>(state, "AnimationStruct")
        .constructor<>()
        .field<&AnimationStruct::aniName>("aniName")
        .field<&AnimationStruct::exitTime>("exitTime");

    bindFunction(state, "WorldSceneMgr.OnGameBattle", [] { return W::OnGameBattle(); });
    bindFunction(state, "WorldSceneMgr.IsCurStaticState", [] { return W::isCurStaticState(); });
    bindFunction(state, "WorldSceneMgr.StartBattle", [] { W::StartBattle(); });
    bindFunction(state, "WorldSceneMgr.Dispose", [](float delay) { W::Dispose(delay); });
    bindFunction(state, "WorldSceneMgr.GameOver", [](int param) { W::GameOver(param); });
    bindFunction(state, "WorldSceneMgr.ToolGameOver", [] { W::ToolGameOver(); });
    bindFunction(state, "WorldSceneMgr.StartBattleMsg", [] { W::StartBattleMsg(); });
    bindFunction(state, "WorldSceneMgr.GamePause", [] { W::GamePause(); });
    bindFunction(state, "WorldSceneMgr.GameResume", [](bool highlight) { W::GameResume(highlight); });
    bindFunction(state, "WorldSceneMgr.AccelerateBattleHandler", [](float speed) { W::AccelerateBattleHandler(speed); });
    bindFunction(state, "WorldSceneMgr.GetCfgId", [](int actorId) { return W::GetCfgId(actorId); });
    bindFunction(state, "WorldSceneMgr.HasCharacter", [](int actorId) { return W::GetCharacterUnit(actorId) != nullptr; });
    bindFunction(state, "WorldSceneMgr.CreateGameObj", [](Value list) { W::CreateGameObj(list); });
    bindFunction(state, "WorldSceneMgr.UpdateGameObj", [](Value list) { W::UpdateGameObj(list); });
    bindFunction(state, "WorldSceneMgr.RemoveGameObj", [](Value list) { W::RemoveGameObj(list); });
    bindFunction(state, "WorldSceneMgr.StaticGameObj", [](Value list) { W::StaticGameObjList(list); });
    bindFunction(state, "WorldSceneMgr.RevLogicData", [](Value list) { W::RevLogicData(list); });
    bindFunction(state, "WorldSceneMgr.SetToolData", [](int type) { W::SetToolData(type); });
    bindFunction(state, "WorldSceneMgr.CreateDebugObj", [](Value list) { W::CreateDebugObj(list); });

    W::SetListReader(&readArray);
    // The hook finds this state again through a reference, which goes inert
    // when the state closes.
    lua_newtable(state.L());
    std::shared_ptr<LuaValueRef> anchor = LuaValueRef::create(state.L(), -1);
    lua_pop(state.L(), 1);
    W::SetCollectorHook([anchor] {
        if (!anchor->valid()) return;
        lua_State* L = anchor->push();
        if (!L) return;
        lua_pop(L, 1);
        // A full collection resets the collector's threshold, which would
        // start it again: collect first, then stop.
        lua_gc(L, LUA_GCCOLLECT, 0);
        lua_gc(L, LUA_GCSTOP, 0);
    });
}

} // namespace zq
