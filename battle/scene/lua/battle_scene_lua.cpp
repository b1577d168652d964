/*
 * Exposes the battle scene to Lua scripts: the structs they fill, the enumerations they pass and
 * the WorldSceneMgr calls they make. Registration runs once per state and starts with the list
 * type, whose metatable is patched by hand so that boxed C++ lists read like arrays. Data flows
 * the other way through readArray, which is handed to the scene manager to turn a script's table
 * into a vector of values. A second hook lets the scene manager run a full collection and then
 * stop the collector.
 */
#include "battle/scene/lua/battle_scene_lua.h"

#include "battle/objects/battle_struct_text.h"
#include "battle/objects/battle_structs.h"
#include "battle/objects/zq_battle_info.h"
#include "battle/scene/world_scene_mgr.h"
#include "battle/systems/damage_text_system.h"
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "platform/lua/lua_bind.h"

#include <lua.hpp>

#include <memory>
#include <stdexcept>
#include <string_view>

namespace zq {

namespace {

// Items 1..n of the array a Lua reference stands for, read on the state it
// belongs to; its tables stay references, read again when an item needs them.
std::vector<Value> readArray(const Value& v) {
    // The cast gives null when the value holds no Lua reference of this kind, so that case ends in
    // the same exception as a closed state.
    auto ref = std::dynamic_pointer_cast<lua::LuaValueRef>(v.asLua());
    if (!ref || !ref->valid()) throw std::invalid_argument("the Lua list's state is closed");
    // push leaves the referenced value on top of the stack. Each normal path below has to pop it
    // again, including the one that throws for a non-table.
    lua_State* L = ref->push();
    if (!L) throw std::invalid_argument("the Lua list's state is closed");
    std::vector<Value> out;
    if (lua_type(L, -1) != LUA_TTABLE) {
        lua_pop(L, 1);
        throw std::invalid_argument("a Lua list must be a table");
    }
    // The raw length is only well defined for a table without holes. A nil in the middle of a
    // script's list may cut off the items after it.
    const int n = static_cast<int>(lua_objlen(L, -1));
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        // The table is on top at the start of each turn because the item is popped at the end of
        // it, so index -1 stays correct. The raw read bypasses metamethods.
        lua_rawgeti(L, -1, i);
        out.push_back(lua::Stack<Value>::get(L, lua_gettop(L)));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return out;
}

// Gives null when the first argument is not userdata or its handle holds nothing. The pointer is
// borrowed: the handle's strong reference owns the list, so do not keep it beyond the call.
std::vector<Value>* valueList(lua_State* L) {
    auto* h = static_cast<lua::Handle*>(lua_touserdata(L, 1));
    return h ? static_cast<std::vector<Value>*>(h->strong.get()) : nullptr;
}

// Converts a C++ exception from the conversion into a Lua error, since the exception must not
// travel through the interpreter's own C frames. luaL_error does not come back to the caller.
int pushItem(lua_State* L, const Value& v) {
    try {
        lua::Stack<Value>::push(L, v);
    } catch (const std::exception& e) {
        return luaL_error(L, "%s", e.what());
    }
    return 1;
}

// Serves both the length operator and the "Count" key. In both cases the list is the first
// argument, and a missing list counts as 0.
int valueListLen(lua_State* L) {
    auto* list = valueList(L);
    lua_pushinteger(L, list ? static_cast<lua_Integer>(list->size()) : 0);
    return 1;
}

// Builds a new plain table, so adding or removing entries in it leaves the C++ list unchanged.
int valueListToTable(lua_State* L) {
    auto* list = valueList(L);
    lua_createtable(L, list ? static_cast<int>(list->size()) : 0, 0);
    if (!list) return 1;
    for (std::size_t i = 0; i < list->size(); ++i) {
        pushItem(L, (*list)[i]);
        // Shifts from C++ to Lua counting: item 0 goes to slot 1. The call pops the item, which
        // leaves the new table on top for the next turn and for the return.
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// Whole numbers 1..n read the items; "Count" and "ToTable" as named.
int valueListIndex(lua_State* L) {
    auto* list = valueList(L);
    if (lua_type(L, 2) == LUA_TNUMBER) {
        const lua_Number k = lua_tonumber(L, 2);
        // The range is tested before the cast, so a huge number or NaN never reaches it. For a
        // list of three, key 3 reads element 2, while 0, 4 and 2.5 all give nil, as a missing
        // entry in a table would.
        if (list && k >= 1 && k <= static_cast<lua_Number>(list->size()) && k == static_cast<lua_Integer>(k))
            return pushItem(L, (*list)[static_cast<std::size_t>(k) - 1]);
        lua_pushnil(L);
        return 1;
    }
    const char* key = lua_tostring(L, 2);
    if (key && std::string_view(key) == "Count") return valueListLen(L);
    // Pushes the function itself, not its result: the script's list:ToTable() then calls it with
    // the list as first argument.
    if (key && std::string_view(key) == "ToTable") lua_pushcfunction(L, valueListToTable);
    else lua_pushnil(L);
    return 1;
}

// Boxed lists (the battle's event values) read in the scripts as arrays:
// list[1], #list, list.Count, list:ToTable(). The binding layer reads a
// std::vector parameter as a table, so these are plain metamethods.
// The enumerations' tables and the static holder of the camera view.
struct SceneObjectTypeNames {};
// These empty types only give ClassBuilder a distinct C++ type for each table; no instance is made
// here.
struct DamageTypeNames {};
struct ZqBattleUtil {};

// The builder has to come first because it creates the metatable that is fetched from the registry
// here. Setting __index replaces whatever lookup it had, so members bound through the builder
// would not be found by scripts unless valueListIndex handles them.
void bindValueList(lua::LuaState& state) {
    lua::ClassBuilder<std::vector<Value>> list(state, "ValueList");
    lua_State* L = state.L();
    lua_rawgeti(L, LUA_REGISTRYINDEX, list.info().metatableRef);
    lua_pushcfunction(L, valueListIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, valueListLen);
    lua_setfield(L, -2, "__len");
    lua_pop(L, 1);
}

// The class's text form for tostring(): its own ToString.
int callToString(lua_State* L) {
    // The lookup goes through the object's __index and so finds the bound method. The object is
    // then pushed as its only argument, as obj:ToString() would do.
    lua_getfield(L, 1, "ToString");
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    return 1;
}

// Works only for a class that binds a "ToString" method; otherwise tostring() would try to call
// nil and raise an error.
void useToString(lua::LuaState& state, int metatableRef) {
    lua_State* L = state.L();
    lua_rawgeti(L, LUA_REGISTRYINDEX, metatableRef);
    lua_pushcfunction(L, callToString);
    lua_setfield(L, -2, "__tostring");
    lua_pop(L, 1);
}

// What the scripts fill for a battle's setup, the enumerations they pass to
// the scene manager and the camera view the head bars and texts follow.
void bindBattleRecords(lua::LuaState& state) {
    using namespace lua;
    using P = ZqBattleActorProp;
    using Props = std::vector<std::shared_ptr<P>>;
    ClassBuilder<P>(state, "ZqBattleActorProp")
        .constructor<>()
        .field<&P::respawn>("respawn")
        .field<&P::actorType>("actorType")
        .field<&P::quality>("quality")
        .field<&P::cfgId>("cfgId")
        .field<&P::position>("position")
        .field<&P::rotation>("rotation")
        .field<&P::hp>("hp")
        .field<&P::mp>("mp")
        .field<&P::attack>("attack")
        .field<&P::defence>("defence")
        .field<&P::crit>("crit")
        .field<&P::hit>("hit")
        .field<&P::dodge>("dodge")
        .field<&P::speed>("speed")
        .field<&P::recoverHp>("recoverHp")
        .field<&P::magicReduction>("magicReduction")
        .field<&P::physicsReduction>("physicsReduction")
        .field<&P::suckLevel>("suckLevel")
        .field<&P::listSkillCfgId>("listSkillCfgId")
        .method<&P::Print>("Print");
    // The list getters return a copy of the vector, though its elements are shared pointers to the
    // same actors. A script that adds an actor must assign the whole list back, while changing a
    // field of an existing actor takes effect directly.
    ClassBuilder<ZqBattleInfo>(state, "ZqBattleInfo")
        .constructor<>()
        .field<&ZqBattleInfo::battleType>("battleType")
        .property(
            "listPlayer", [](ZqBattleInfo& b) { return b.listPlayer; },
            [](ZqBattleInfo& b, Props list) { b.listPlayer = std::move(list); })
        .property(
            "listEnemy", [](ZqBattleInfo& b) { return b.listEnemy; },
            [](ZqBattleInfo& b, Props list) { b.listEnemy = std::move(list); });
    // Reads and writes go straight to the unit registry, so scripts and C++ see one value and
    // nothing has to be synchronised.
    ClassBuilder<ZqBattleUtil>(state, "ZqBattleUtil")
        .staticProperty(
            "cameraViewType", [] { return BattleUnitRegistry::Instance().cameraViewType; },
            [](int view) { BattleUnitRegistry::Instance().cameraViewType = view; });

    using T = SceneObjectType;
    ClassBuilder<SceneObjectTypeNames> types(state, "SceneObjectType");
    // The first entry spells out std::pair so the compiler can deduce the list's element type; the
    // braced entries after it rely on that. The numbers come from the enumeration itself, but a
    // new enumerator reaches the scripts only if it is added here.
    for (auto [name, value] : {std::pair{"Character", T::Character}, {"Skill", T::Skill}, {"Buff", T::Buff},
                               {"Effect", T::Effect}, {"DamageText", T::DamageText}, {"PopupText", T::PopupText},
                               {"Hp", T::Hp}, {"Mp", T::Mp}, {"Shake", T::Shake}, {"Debug", T::Debug},
                               {"RenderEffect", T::RenderEffect}, {"FreezeAction", T::FreezeAction},
                               {"HideMesh", T::HideMesh}, {"ScaleMesh", T::ScaleMesh},
                               {"MatAnimation", T::MatAnimation}, {"IdleChange", T::IdleChange},
                               {"HideHP", T::HideHP}, {"VcamEffect", T::VcamEffect},
                               {"DeleteMatAnimation", T::DeleteMatAnimation}})
        types.constant(name, static_cast<int>(value));
    using D = DamageTextSystem;
    ClassBuilder<DamageTypeNames>(state, "DamageTextSystem.DamageType")
        .constant("DAMAGE", static_cast<int>(D::DAMAGE))
        .constant("CRIT", static_cast<int>(D::CRIT))
        .constant("CURE", static_cast<int>(D::CURE))
        .constant("DEFENSE", static_cast<int>(D::DEFENSE))
        .constant("IMMUNITY", static_cast<int>(D::IMMUNITY))
        .constant("MISS", static_cast<int>(D::MISS))
        .constant("BUFF_TIP", static_cast<int>(D::BUFF_TIP));
}

} // namespace

// Call this with an open state before any script uses these names. The state may close later, as
// both hooks check that their reference is still valid before touching it.
void registerBattleSceneLua(lua::LuaState& state) {
    using namespace lua;
    using W = WorldSceneMgr;

    bindValueList(state);

    // The struct stores position as two floats, x then z, and scripts see it as a list. The getter
    // builds a new list each time, so changing one element in a script has no effect until the
    // whole list is assigned back.
    ClassBuilder<CreateBattleObjectStruct>(state, "CreateBattleObjectStruct")
        .constructor<>()
        .field<&CreateBattleObjectStruct::Id>("Id")
        .field<&CreateBattleObjectStruct::respawn>("respawn")
        .property("position", [](const CreateBattleObjectStruct& r) { return std::vector<float>{r.position[0], r.position[1]}; },
                  [](CreateBattleObjectStruct& r, std::vector<float> p) {
                      // Checked before either element is written, so a list of the wrong length
                      // leaves the old position intact.
                      if (p.size() != 2) throw std::invalid_argument("position needs (x, z)");
                      r.position[0] = p[0];
                      r.position[1] = p[1];
                  })
        .field<&CreateBattleObjectStruct::height>("height")
        .field<&CreateBattleObjectStruct::angleY>("angleY")
        .property("campType", [](const CreateBattleObjectStruct& r) { return static_cast<int>(r.campType); },
                  [](CreateBattleObjectStruct& r, int c) { r.campType = static_cast<CharacterCampType>(c); })
        .field<&CreateBattleObjectStruct::cfgId>("cfgId");
    // Kept in a named variable because its metatable reference is needed afterwards to attach the
    // text form. The enumeration fields pass through int in both directions, with no range check
    // on the way in.
    ClassBuilder<UpdateBattleObjectStruct> update(state, "UpdateBattleObjectStruct");
    update.constructor<>()
        .field<&UpdateBattleObjectStruct::Id>("Id")
        .property("Type", [](const UpdateBattleObjectStruct& r) { return static_cast<int>(r.Type); },
                  [](UpdateBattleObjectStruct& r, int t) { r.Type = static_cast<UpdateObjectEnumType>(t); })
        .property("state", [](const UpdateBattleObjectStruct& r) { return static_cast<int>(r.state); },
                  [](UpdateBattleObjectStruct& r, int t) { r.state = static_cast<UpdateObjectStateType>(t); })
        .field<&UpdateBattleObjectStruct::actorId>("actorId")
        .method("ToString", [](const UpdateBattleObjectStruct& r) { return ToString(r); });
    useToString(state, update.info().metatableRef);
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

    bindBattleRecords(state);

    // The wrappers fix what a script sees: some return a value, while those with a braced
    // statement return nothing whatever the C++ function gives back.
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
    // Reduces the unit pointer to a boolean, so scripts never hold a pointer to a unit that the
    // battle may destroy.
    bindFunction(state, "WorldSceneMgr.HasCharacter", [](int actorId) { return W::GetCharacterUnit(actorId) != nullptr; });
    // The list arrives as a general Value, so a script may pass either its own table or a boxed
    // C++ list it received from an event.
    bindFunction(state, "WorldSceneMgr.CreateGameObj", [](Value list) { W::CreateGameObj(list); });
    bindFunction(state, "WorldSceneMgr.UpdateGameObj", [](Value list) { W::UpdateGameObj(list); });
    bindFunction(state, "WorldSceneMgr.RemoveGameObj", [](Value list) { W::RemoveGameObj(list); });
    bindFunction(state, "WorldSceneMgr.StaticGameObj", [](Value list) { W::StaticGameObjList(list); });
    bindFunction(state, "WorldSceneMgr.RevLogicData", [](Value list) { W::RevLogicData(list); });
    bindFunction(state, "WorldSceneMgr.SetToolData", [](int type) { W::SetToolData(type); });
    bindFunction(state, "WorldSceneMgr.CreateDebugObj", [](Value list) { W::CreateDebugObj(list); });

    // Installed as a plain function pointer; it needs no captured state because each Lua value
    // brings its own reference to the state it belongs to.
    W::SetListReader(&readArray);
    // The hook finds this state again through a reference, which goes inert
    // when the state closes.
    lua_newtable(state.L());
    // The table's content does not matter; it exists only so that there is something to refer to.
    // The reference is taken while the table is on top of the stack, and the pop then restores the
    // stack.
    std::shared_ptr<LuaValueRef> anchor = LuaValueRef::create(state.L(), -1);
    lua_pop(state.L(), 1);
    W::SetCollectorHook([anchor] {
        // The hook can outlive the state, so validity is tested before anything is pushed. After
        // that, push serves only to obtain the state, and the pushed table is dropped at once.
        if (!anchor->valid()) return;
        lua_State* L = anchor->push();
        if (!L) return;
        lua_pop(L, 1);
        // A full collection resets the collector's threshold, which would
        // start it again: collect first, then stop.
        lua_gc(L, LUA_GCCOLLECT, 0);
        // Automatic collection stays off after this until something restarts it, so memory
        // allocated by scripts grows in the meantime.
        lua_gc(L, LUA_GCSTOP, 0);
    });
}

} // namespace zq
