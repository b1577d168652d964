/*
 * Gives Lua scripts access to the configuration tables held by ZqCfgMgr. A table argument arrives
 * as CfgTypeArg, which its Stack specialization resolves from a string or a bound class table to a
 * type_index, and the lookup then runs in ZqCfgMgr. Results leave as CfgRef, whose push picks a
 * per-type function from a shared map so that the script receives the record under its concrete
 * class. That map is filled by bindRecord while registerCfgmgrLua runs, so registration has to
 * come before the first lookup from a script.
 */
#include "core/config/lua/cfgmgr_lua.h"

#include "config/buff_cfgs.h"
#include "config/config_factory.h"
#include "config/effect_cfg.h"
#include "config/hero_cfg.h"
#include "config/model_cfg.h"
#include "config/skill_cfgs.h"
#include "config/sound_device_cfgs.h"
#include "core/config/zq_cfg_mgr.h"
#include "platform/lua/lua_bind.h"

#include <functional>
#include <unordered_map>

namespace zq {

namespace {

// A record on its way to the scripts, pushed as its own class so that it can
// be handed to members that take that record type.
struct CfgRef {
    // May be null, for an id that was not found; push then turns it into nil.
    std::shared_ptr<CfgBase> record;
};

// The record type a script names.
struct CfgTypeArg {
    std::type_index type = typeid(void);
};

using Pusher = void (*)(lua_State*, const std::shared_ptr<CfgBase>&);

// Keyed by the concrete record type and shared by every Lua state. The entries take the state as
// an argument, so they hold nothing that belongs to one state.
std::unordered_map<std::type_index, Pusher>& pushers() {
    static std::unordered_map<std::type_index, Pusher> map;
    return map;
}

template <class T>
void bindRecord(lua::LuaState& state, const char* name) {
    lua::ClassBuilder<T>(state, name).template base<CfgBase>().info();
    // A second registration, for another state, leaves the existing entry in place, because
    // emplace does not overwrite.
    pushers().emplace(typeid(T), [](lua_State* L, const std::shared_ptr<CfgBase>& r) {
        // The static cast relies on the entry being looked up under the record's exact dynamic
        // type, which push does.
        lua::Stack<std::shared_ptr<T>>::push(L, std::static_pointer_cast<T>(r));
    });
}

// The types in ConfigFiles() order, built on the first call and kept, since that list never
// changes.
const std::vector<std::type_index>& recordTypes() {
    static const std::vector<std::type_index> types = [] {
        std::vector<std::type_index> out;
        for (const auto& f : ZqCfgMgr::ConfigFiles()) out.push_back(f.type);
        return out;
    }();
    return types;
}

} // namespace

} // namespace zq

namespace zq::lua {

template <>
struct HasOwnStack<CfgRef> : std::true_type {};
template <>
struct HasOwnStack<CfgTypeArg> : std::true_type {};

template <>
struct Stack<CfgRef> {
    static bool is(lua_State* L, int i) { return Stack<std::shared_ptr<CfgBase>>::is(L, i); }
    static CfgRef get(lua_State* L, int i) { return {Stack<std::shared_ptr<CfgBase>>::get(L, i)}; }
    static void push(lua_State* L, const CfgRef& r) {
        if (!r.record) {
            lua_pushnil(L);
            return;
        }
        // Through a reference to a polymorphic object typeid gives the dynamic type, so a CfgBase
        // pointer to a model row finds the ModelCfg entry.
        const CfgBase& record = *r.record;
        auto it = pushers().find(typeid(record));
        // A type without an entry is still pushed, but only as a plain CfgBase.
        if (it != pushers().end()) it->second(L, r.record);
        else Stack<std::shared_ptr<CfgBase>>::push(L, r.record);
    }
};

template <>
struct Stack<CfgTypeArg> {
    static bool is(lua_State* L, int i) {
        // Accepts any table, even one that is no record class; get tells them apart and raises the
        // error that names the problem.
        return lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TTABLE;
    }
    static CfgTypeArg get(lua_State* L, int i) {
        if (lua_type(L, i) == LUA_TSTRING) {
            // Only real strings get here. A number is rejected below instead of being converted to
            // a name.
            if (auto t = ConfigFactory::TypeByName(lua_tostring(L, i))) return {*t};
            throw LuaArgError(std::string("not a table row type: ") + lua_tostring(L, i));
        }
        if (lua_type(L, i) == LUA_TTABLE) {
            for (const auto& type : recordTypes()) {
                const ClassInfo* cls = registryOf(L).find(type);
                if (!cls) continue;
                // Compares identity with each registered class table. The raw comparison runs no
                // __eq metamethod, and the pop comes before the return so that the stack stays
                // balanced. The push shifts negative indices, so i has to be an absolute one.
                lua_rawgeti(L, LUA_REGISTRYINDEX, cls->classTableRef);
                bool same = lua_rawequal(L, -1, i) != 0;
                lua_pop(L, 1);
                if (same) return {type};
            }
        }
        throw LuaArgError(std::string("a record class or its name expected, got ") + luaTypeName(L, i));
    }
    // Types travel only from scripts to C++, so there is nothing meaningful to push.
    static void push(lua_State* L, const CfgTypeArg&) { lua_pushnil(L); }
};

} // namespace zq::lua

namespace zq {

namespace {

// Wraps each record so that the list elements, too, are pushed under their concrete classes.
std::vector<CfgRef> refs(const ZqCfgMgr::CfgList& list) {
    std::vector<CfgRef> out;
    out.reserve(list.size());
    for (const auto& r : list) out.push_back({r});
    return out;
}

} // namespace

void registerCfgmgrLua(lua::LuaState& state) {
    using namespace lua;
    ClassBuilder<CfgBase>(state, "CfgBase").info();
    bindRecord<HeroCfg>(state, "HeroCfg");
    bindRecord<EffectCfg>(state, "EffectCfg");
    bindRecord<ModelCfg>(state, "ModelCfg");
    bindRecord<SkillCfg>(state, "SkillCfg");
    bindRecord<SoundCfg>(state, "SoundCfg");
    bindRecord<SkillViewCfg>(state, "SkillViewCfg");
    bindRecord<SkillEffectCfg>(state, "SkillEffectCfg");
    bindRecord<CameraShakeCfg>(state, "CameraShakeCfg");
    bindRecord<BuffCfg>(state, "BuffCfg");
    bindRecord<BuffEffectCfg>(state, "BuffEffectCfg");
    bindRecord<BuffViewCfg>(state, "BuffViewCfg");
    bindRecord<BattleTextCfg>(state, "BattleTextCfg");
    bindRecord<BattleSceneNodeCfg>(state, "BattleSceneNodeCfg");
    bindRecord<DeviceCfg>(state, "DeviceCfg");
    bindRecord<Sound2LangCodeCfg>(state, "Sound2LangCodeCfg");

    ClassBuilder<ZqCfgMgr>(state, "ZqCfgMgr")
        .staticFunction("Init", [] { ZqCfgMgr::Init(); })
        .staticFunction("Destroy", [] { ZqCfgMgr::Destroy(); })
        .staticFunction("GetConfigsByType",
                        [](CfgTypeArg t) -> std::optional<std::vector<CfgRef>> {
                            // A table that is not loaded gives nil, while a loaded table without
                            // rows gives an empty list.
                            auto list = ZqCfgMgr::GetConfigsByType(t.type);
                            if (!list) return std::nullopt;
                            return refs(*list);
                        })
        .staticFunction(
            "GetConfigById",
            [](CfgTypeArg t, std::int32_t id) { return CfgRef{ZqCfgMgr::GetConfigById(t.type, id)}; })
        .staticFunction("GetCfgItemListByStartIndex", [](CfgTypeArg t, std::int32_t start) {
            // Unlike the two lookups above, this one throws when the table is not loaded, and the
            // script sees a Lua error.
            return refs(ZqCfgMgr::GetCfgItemListByStartIndex(t.type, start));
        });
}

} // namespace zq
