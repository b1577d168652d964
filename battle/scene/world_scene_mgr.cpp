/*
 * Turns battle commands into changes of the scene: units built, updated and removed, and effects,
 * texts and sounds passed to the game systems. Commands arrive either as typed records through the
 * RWCData callbacks or as lists on the event bus, and both routes meet in the same unit registry
 * and systems. Connect comes first; its start hook registers the bus handlers, and its tick hook
 * flushes buffered commands and steps the units. StartBattle finds the scene roots, clears what an
 * earlier battle left and raises the battle flag, which GameOver lowers before it schedules the
 * closing event. The static state, tool buffers and debug lines live in one shared SceneState.
 */
#include "battle/scene/world_scene_mgr.h"

#include "battle/intake/battle_p_invoke.h"
#include "battle/intake/rwc_data.h"
#include "battle/objects/battle_show_flag.h"
#include "battle/objects/eng_bt_obj_mgr.h"
#include "battle/scene/actor_display_mgr.h"
#include "battle/systems/asset_action_system.h"
#include "battle/systems/camera_effect_system.h"
#include "battle/systems/damage_text_system.h"
#include "battle/systems/freeze_action_system.h"
#include "battle/systems/gs.h"
#include "battle/systems/hide_bar_system.h"
#include "battle/systems/hide_mesh_system.h"
#include "battle/systems/mat_animation_system.h"
#include "battle/systems/motion_change_system.h"
#include "battle/systems/popup_text_system.h"
#include "battle/systems/scale_mesh_system.h"
#include "battle/systems/update_system_behaviour.h"
#include "battle/systems/visual_buff_system.h"
#include "battle/units/battle_error.h"
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "battle/units/scene_object.h"
#include "battle/units/scene_unit_factory.h"
#include "config/sound_device_cfgs.h"
#include "core/common/zq_singleton.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/events/zq_event_mgr.h"
#include "core/sequence/zq_sequence.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "world/camera/zq_camera_shake.h"
#include "world/sound/zq_sound_mgr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace zq {

namespace {

// StartBattle refuses to run without the first two nodes. The third is optional: when it is absent
// the registry's effect root is left as it was.
constexpr const char* kBattleCommon = "Root/BattleCommon";
constexpr const char* kRespawnNpc = "Root/BattleCommon/RespawnNpc";
constexpr const char* kRespawnFx = "Root/BattleCommon/RespawnFX";

// Ids on the shared event bus. 3009, 4003 and 4100 to 4104 are listened to here; 3003, 3004, 3104,
// 3105, 4004 and 5001 are sent from here.
enum Event : int {
    BATTLE_HP_DATA = 3003,
    BATTLE_MP_DATA = 3004,
    GAME_PAUSE = 3009,
    TOOL_UPDATE_LOGIC_DATA = 3104,
    TOOL_UPDATE_FRAME_DATA = 3105,
    BATTLE_RESULT = 4003,
    BATTLE_RESULT_OVER = 4004,
    BATTLE_LOGIC_MSG_START = 4100,
    BATTLE_CREATE_GAME_OBJ = 4101,
    BATTLE_UPDATE_GAME_OBJ = 4102,
    BATTLE_REMOVE_GAME_OBJ = 4103,
    BATTLE_STATIC_GAME_OBJ = 4104,
    STORYLINE_START = 5001,
};

// What WorldSceneMgr keeps between calls.
struct SceneState : ZqSingleton<SceneState> {
    // True between a static Pause and the matching Resume or a Dispose. While it holds, updates
    // run the prelude, and shakes, effects and buffs are told of it.
    bool isCurStaticState = false;
    // Set by a static Pause. Resume leaves it in place, so it still names the last actor until
    // Dispose puts it back to 0.
    int curSkillActorId = 0;
    float curGamePlaySpeed = 1;
    // Weak, so this reference does not keep the sequence alive. While it has not expired, GameOver
    // schedules no second closing event.
    std::weak_ptr<ZqSequence> gameOverSeq;
    bool isDevelopLog = false;
    // Text buffers for the tools, indexed 0 to 4. RevLogicData fills 0 to 3, and AppendStr writes
    // to the one `iDisplayType` selects.
    std::array<std::string, 5> logicData;
    int iDisplayType = 4;
    std::string sFrameId;
    // Grows with each debug shape until ClearDebugLines is called; neither Dispose nor StartBattle
    // empties it.
    std::vector<WorldSceneMgr::DebugLine> debugLines;
    // Turns a Lua table into a vector of values. Until one is set, ListOf refuses Lua lists with
    // an exception.
    WorldSceneMgr::ListReader listReader;
    std::function<void()> collectorHook;
};

SceneState& state() { return SceneState::Instance(); }
BattleUnitRegistry& units() { return BattleUnitRegistry::Instance(); }

// Keeps the low eight bits, so anything a sender puts above them is dropped: 258 (0x102) becomes
// state 2.
UpdateObjectStateType stateOf(int stateType) { return static_cast<UpdateObjectStateType>(stateType & 0xff); }

// The box remembers the exact type T, and a reader has to unbox that same type. A pair of floats
// boxed as std::vector<float> cannot be read as a Vector3, for example.
template <class T>
Value boxed(T v) {
    return Value::box(std::make_shared<T>(std::move(v)));
}

// The static prelude: a character updated during the static state is
// highlighted and set moving again; a skill unit only highlighted.
void prelude(SceneCharacter& c) {
    // Runs before the caller's own update, so Resume reaches the character first and the new
    // command acts on a unit already set moving.
    if (!state().isCurStaticState) return;
    c.SetHighlight(true);
    c.UpdateObjectType({c.guid, UpdateObjectEnumType::Animation, UpdateObjectStateType::Resume, 0}, {});
}

void prelude(SceneObject& s) {
    if (state().isCurStaticState) s.SetHighlight(true);
}

// The unit a typed update that accepts either kind means; null (with the
// lines the Part gives) when there is none to update.
MovableObject* unitFor(int objType, int id, const char* command) {
    // Accepts type 1 (character) and type 2 (skill). An unknown id gives null without a log line,
    // since a command may name a unit that is already gone; an unsupported type is logged.
    if (objType == static_cast<int>(SceneObjectType::Character)) {
        SceneCharacter* c = units().GetCharacterUnit(id);
        if (c) prelude(*c);
        return c;
    }
    if (objType == static_cast<int>(SceneObjectType::Skill)) {
        SceneObject* s = units().GetSkillUnit(id);
        if (!s) return nullptr;
        // The registry can still hold a skill unit whose scene object was destroyed elsewhere.
        // Such a unit is reported and treated as absent, so no update touches the dead object.
        if (!s->isValid()) {
            BattleError("子弹特效" + s->tempAssetName + "被错误销毁：" + std::to_string(id));
            return nullptr;
        }
        prelude(*s);
        return s;
    }
    EngineLog::instance().error(std::string(command) + " unsupported ISceneUnit type:" +
                                WorldSceneMgr::SceneObjectTypeName(objType));
    return nullptr;
}

// Shared path of the character commands that carry no object type. An unknown id ends it before
// the prelude, and the id is repeated in the record handed to the unit.
void applyToCharacter(int id, UpdateObjectEnumType type, int stateType, const Value& data) {
    SceneCharacter* c = units().GetCharacterUnit(id);
    if (!c) return;
    prelude(*c);
    c->UpdateObjectType({id, type, stateOf(stateType), 0}, data);
}

// Returns false when the registry refuses the unit or it is of neither kind. A character becomes a
// camera target only after it was accepted, and RemoveObj undoes that through type 18.
bool registerUnit(const std::shared_ptr<SceneUnit>& unit) {
    if (auto c = std::dynamic_pointer_cast<SceneCharacter>(unit)) {
        if (!units().AddCharacter(c)) return false;
        if (auto* ce = GS::CESystem()) ce->CreateAction(c->guid, VcamEffectType::AddTarget);
        return true;
    }
    if (auto s = std::dynamic_pointer_cast<SceneObject>(unit)) return units().AddSkill(s);
    return false;
}

// Units are refused before they are built when their id is taken: a second
// unit built first would be left in the scene without an entry.
void createUnit(SceneObjectType type, const CreateBattleObjectStruct& r) {
    // Characters and skills are looked up separately, so a character 5 and a skill 5 can exist
    // together. Other types count as free here and are left to the factory, whose null result
    // registers nothing.
    const bool taken = type == SceneObjectType::Character ? units().GetCharacterUnit(r.Id) != nullptr
                       : type == SceneObjectType::Skill   ? units().GetSkillUnit(r.Id) != nullptr
                                                          : false;
    if (taken) {
        EngineLog::instance().warning("battle: unit " + std::to_string(r.Id) + " already exists; the command is dropped");
        return;
    }
    if (auto unit = SceneUnitFactory::CreateSceneUnit(type, r)) registerUnit(unit);
}

void showMask(bool show) {
    if (ActorDisplayMgr* d = ActorDisplayMgr::Instance()) d->ShowCameraMask(show);
}

// A twin's list goes to the display component's records once it has been
// handled, whether or not it changed anything; a list refused as bad is not
// kept, so a replay cannot fail on it.
void recordList(ActorDisplayMgr::RecordList which, const std::vector<Value>& list) {
    if (ActorDisplayMgr* d = ActorDisplayMgr::Instance())
        d->AddRecord(which, Value::box(std::make_shared<std::vector<Value>>(list)));
}

void sendEnergy(int objType, const Value& camp, const Value& posIndex, float fraction) {
    // Type 7 goes out as event 3003 and type 8 as 3004; other types send nothing. Listeners get a
    // boxed list in the fixed order camp, position index, fraction.
    if (objType != 7 && objType != 8) return;
    auto list = std::make_shared<std::vector<Value>>(std::vector<Value>{camp, posIndex, Value(fraction)});
    ZqEventMgr::Instance().SendEvent(objType == 7 ? BATTLE_HP_DATA : BATTLE_MP_DATA, Value::box(list));
}

// Without a main camera a null transform is passed on, so it is ZqCameraShake that decides what
// then happens.
void shake(int shakeId) {
    Camera* cam = Camera::main();
    ZqCameraShake::Shake(cam ? &cam->transform() : nullptr, shakeId, state().isCurStaticState);
}

void highlightTarget(int id) {
    if (SceneCharacter* c = units().GetCharacterUnit(id)) c->SetHighlight(true);
}

// Pause and Resume mirror each other over four things: the static flag, the camera mask, the sound
// effects and the game systems. Something added to one branch needs its counterpart in the other,
// or it outlasts the static state. The two target types change nothing but a highlight, and
// unknown types are ignored.
void applyStatic(int battleSType, int targetId) {
    auto& s = state();
    switch (static_cast<BattleStaticType>(battleSType)) {
    case BattleStaticType::Pause:
        s.isCurStaticState = true;
        s.curSkillActorId = targetId;
        showMask(true);
        if (auto* sound = ZqSoundMgr::Instance()) sound->PauseAllSfx();
        GS::GameSystemPause();
        break;
    case BattleStaticType::Resume:
        s.isCurStaticState = false;
        showMask(false);
        if (auto* sound = ZqSoundMgr::Instance()) sound->ResumeAllSfx();
        GS::GameSystemResume();
        break;
    case BattleStaticType::Target:
    case BattleStaticType::OnlyHightlight: highlightTarget(targetId); break;
    default: break;
    }
}

// ---- reading the twins' items ----

[[noreturn]] void bad(const char* twin, const std::string& what) {
    // Raises std::invalid_argument with the command's name in front. As it never returns,
    // functions such as ListOf can end with a call to it and need no return value there.
    throw std::invalid_argument(std::string(twin) + ": " + what);
}

// `n` counts the type at index 0 as well. A damage text needs 4: type, actor, damage and damage
// type.
void needItems(const char* twin, int type, const std::vector<Value>& list, std::size_t n) {
    if (list.size() < n)
        bad(twin, "type " + std::to_string(type) + " needs " + std::to_string(n) + " items, got " +
                      std::to_string(list.size()));
}

// An item read as text: its text form parsed as a number.
double numberText(const char* twin, const std::vector<Value>& list, std::size_t i) {
    const Value& v = list[i];
    if (v.isNumber()) return v.asNumber();
    const std::string text = v.toString();
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // The whole text has to be consumed and the result finite: "1e3" gives 1000, while "12a", "12
    // " and "inf" are refused. The separate test for empty text is needed because strtod then
    // stops at the start, which is also the end.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(d))
        bad(twin, "item " + std::to_string(i) + " \"" + text + "\" is not a number");
    return d;
}

// The range is tested on the double, because casting a value outside int is undefined. A fraction
// is cut toward zero, so "2.9" gives 2 and "-2.9" gives -2.
int intText(const char* twin, const std::vector<Value>& list, std::size_t i) {
    const double d = numberText(twin, list, i);
    if (d < -2147483648.0 || d > 2147483647.0) bad(twin, "item " + std::to_string(i) + " is out of range");
    return static_cast<int>(d);
}

// Stricter than intText: the text "5" is refused here although it would parse.
int boxedInt(const char* twin, const std::vector<Value>& list, std::size_t i) {
    if (!list[i].isNumber()) bad(twin, "item " + std::to_string(i) + " must be a number");
    return intText(twin, list, i);
}

// The returned reference points into the object held by the list item, so the caller has to keep
// the list alive while using it. A box of another type throws with `name` in the message.
template <class T>
const T& record(const char* twin, const std::vector<Value>& list, std::size_t i, const char* name) {
    auto p = list[i].unbox<T>();
    if (!p) bad(twin, "item " + std::to_string(i) + " must be a " + name);
    return *p;
}

// A float or text list item: none for nil; a boxed list or a Lua array otherwise.
std::optional<std::vector<float>> floatList(const char* twin, const std::vector<Value>& list, std::size_t i) {
    // An index past the end counts as nil, which is what makes trailing items optional. An empty
    // list is different: it gives an engaged optional with no elements.
    if (i >= list.size() || list[i].isNull()) return std::nullopt;
    if (auto f = list[i].unbox<std::vector<float>>()) return *f;
    const auto items = WorldSceneMgr::ListOf(list[i], twin);
    std::vector<float> out;
    // Items are parsed one at a time, so ["1", "2.5"] gives {1, 2.5} and one bad entry throws for
    // the whole list. The index in that message counts within the inner list.
    for (std::size_t k = 0; k < items.size(); ++k) out.push_back(static_cast<float>(numberText(twin, items, k)));
    return out;
}

std::optional<std::vector<std::string>> textList(const char* twin, const std::vector<Value>& list, std::size_t i) {
    if (i >= list.size() || list[i].isNull()) return std::nullopt;
    if (auto s = list[i].unbox<std::vector<std::string>>()) return *s;
    const auto items = WorldSceneMgr::ListOf(list[i], twin);
    std::vector<std::string> out;
    // Unlike the float list no element is refused: whatever an item is, its text form is taken.
    for (auto& v : items) out.push_back(v.toString());
    return out;
}

void trace(const std::string& text) { WorldSceneMgr::AppendStr(Value(text)); }

// ---- debug shapes ----

void line(Vector3 a, Vector3 b) {
    // Both ends are raised by 0.2 before they are kept, so a line given at height 0 is stored at
    // 0.2. Callers pass unraised points; raising them beforehand would lift them twice.
    constexpr float kLift = 0.2f;
    a.y += kLift;
    b.y += kLift;
    state().debugLines.push_back({a, b});
}

// Takes a boxed Vector3, a list of three or more numbers as x, y, z, or a list of two as ground
// coordinates: {3, 5} becomes (3, 0, 5). Nil or a shorter list throws.
Vector3 pointOf(const char* twin, const std::vector<Value>& list, std::size_t i) {
    if (auto p = list[i].unbox<Vector3>()) return *p;
    const auto xz = floatList(twin, list, i);
    if (!xz || xz->size() < 2) bad(twin, "item " + std::to_string(i) + " must be a point");
    return xz->size() >= 3 ? Vector3{(*xz)[0], (*xz)[1], (*xz)[2]} : Vector3{(*xz)[0], 0, (*xz)[1]};
}

} // namespace

// ---- state ----

bool WorldSceneMgr::OnGameBattle() { return BattleShowFlag::OnGameBattle(); }
bool WorldSceneMgr::isCurStaticState() { return state().isCurStaticState; }
int WorldSceneMgr::curSkillActorId() { return state().curSkillActorId; }
float WorldSceneMgr::curGamePlaySpeed() { return state().curGamePlaySpeed; }
// Hands out a reference to the stored flag, so callers switch the trace by assigning to the
// result. iDisplayType works the same way and therefore can hold a value outside the buffers.
bool& WorldSceneMgr::isDevelopLog() { return state().isDevelopLog; }
int& WorldSceneMgr::iDisplayType() { return state().iDisplayType; }
const std::string& WorldSceneMgr::sFrameId() { return state().sFrameId; }
// Bounds are checked by at(): an index above 4 throws std::out_of_range, and so does a negative
// one, which turns into a huge unsigned value.
const std::string& WorldSceneMgr::logicData(int index) { return state().logicData.at(static_cast<std::size_t>(index)); }
const std::vector<WorldSceneMgr::DebugLine>& WorldSceneMgr::debugLines() { return state().debugLines; }
void WorldSceneMgr::ClearDebugLines() { state().debugLines.clear(); }
void WorldSceneMgr::SetListReader(ListReader reader) { state().listReader = std::move(reader); }
void WorldSceneMgr::SetCollectorHook(std::function<void()> hook) { state().collectorHook = std::move(hook); }
SceneCharacter* WorldSceneMgr::GetCharacterUnit(int actorId) { return units().GetCharacterUnit(actorId); }
int WorldSceneMgr::GetCfgId(int actorId) { return units().GetCfgId(actorId); }

std::string WorldSceneMgr::SceneObjectTypeName(int type) {
    // Index 0 is a null filler so that the type number indexes directly, 1 for "Character" up to
    // 19 for "DeleteMatAnimation". Numbers outside that range come back as digits, so 20 gives
    // "20".
    static const char* const names[] = {nullptr,       "Character",  "Skill",        "Buff",        "Effect",
                                        "DamageText",  "PopupText",  "Hp",           "Mp",          "Shake",
                                        "Debug",       "RenderEffect", "FreezeAction", "HideMesh",  "ScaleMesh",
                                        "MatAnimation", "IdleChange", "HideHP",       "VcamEffect",  "DeleteMatAnimation"};
    if (type >= 1 && type <= 19) return names[type];
    return std::to_string(type);
}

// Returns a copy, so a handler keeps its items even if the sender changes the list meanwhile. A
// boxed vector is tried first, then a Lua value through the installed reader; nil and everything
// else throw.
std::vector<Value> WorldSceneMgr::ListOf(const Value& v, const char* what) {
    if (auto list = v.unbox<std::vector<Value>>()) return *list;
    if (v.asLua()) {
        if (!state().listReader) bad(what, "a Lua list needs the battle's Lua face");
        return state().listReader(v);
    }
    bad(what, "needs a list, got " + (v.isNull() ? std::string("nil") : v.toString()));
}

// ---- lifecycle ----

void WorldSceneMgr::Connect() {
    // The callbacks are assigned rather than added, so connecting again replaces them and a
    // command is still handled once.
    auto& c = RWCData::Commands();
    using namespace battle_records;
    // The record types share their names with the methods. Inside this member function the bare
    // name would find the method first, so both are written qualified.
    c.StartBattle = [](const battle_records::StartBattle&) { WorldSceneMgr::StartBattle(); };
    c.StaticGameObj = [](const battle_records::StaticGameObj& r) { WorldSceneMgr::StaticGameObj(r.battleSType, r.vTargetId); };
    c.CreateChar = [](const battle_records::CreateChar& r) {
        WorldSceneMgr::CreateChar(r.tempObjType, r.id, r.respawn, r.posX, r.posZ, r.height, r.angleY, r.charCampType,
                                  r.cfgId);
    };
    c.UpdatePostion = [](const battle_records::UpdatePostion& r) {
        WorldSceneMgr::UpdatePostion(r.tempObjType, r.id, r.stateType, r.posX, r.posZ, r.height, r.time);
    };
    c.UpdateSubObj = [](const battle_records::UpdateSubObj& r) {
        WorldSceneMgr::UpdateSubObj(r.id, r.stateType, r.modelId, r.isActive);
    };
    c.UpdateSpeed = [](const battle_records::UpdateSpeed& r) { WorldSceneMgr::UpdateSpeed(r.id, r.stateType, r.speed); };
    c.ResetChar = [](const battle_records::ResetChar& r) { WorldSceneMgr::ResetChar(r.id, r.stateType); };
    c.UpdateAnimation = [](const battle_records::UpdateAnimation& r) {
        WorldSceneMgr::UpdateAnimation(r.id, r.stateType, r.anNameId, r.anExitTime);
    };
    c.CreateEffect = [](const battle_records::CreateEffect& r) {
        WorldSceneMgr::CreateEffect(r.id, r.effectCfgId, r.charId, r.angleY, r.targetId);
    };
    c.CreateBuff = [](const battle_records::CreateBuff& r) {
        WorldSceneMgr::CreateBuff(r.id, r.effectCfgId, r.charId, r.angleY, r.targetId);
    };
    // Each adapter passes the fields one by one, and many neighbours are plain ints. A swapped
    // pair would still compile, so the order has to be held against the method's parameters.
    c.RemoveObj = [](const battle_records::RemoveObj& r) { WorldSceneMgr::RemoveObj(r.objType, r.objId, r.charId); };
    c.UpdateRotation = [](const battle_records::UpdateRotation& r) {
        WorldSceneMgr::UpdateRotation(r.objType, r.id, r.stateType, r.angleY, r.time, r.angleX);
    };
    c.CreateDamageText = [](const battle_records::CreateDamageText& r) {
        WorldSceneMgr::CreateDamageText(r.charId, r.damage, r.damageType);
    };
    c.CreatePopText = [](const battle_records::CreatePopText& r) {
        WorldSceneMgr::CreatePopText(r.charId, r.hasHelp, r.textId, r.duration, r.delay);
    };
    c.CreatEnergy = [](const battle_records::CreatEnergy& r) {
        WorldSceneMgr::CreatEnergy(r.objType, r.campType, r.posIndex, r.currVal, r.totalVal);
    };
    c.CreatCamShake = [](const battle_records::CreatCamShake& r) { WorldSceneMgr::CreateCamShake(r.camShakeId, r.charId); };
    c.UpdateMirrorObj = [](const battle_records::UpdateMirrorObj& r) {
        WorldSceneMgr::UpdateMirrorObj(r.objType, r.id, r.stateType, r.scaleX, r.scaleZ);
    };
    // The bus handlers are registered when this hook runs and not here, so events sent before then
    // do not reach this code. The second hook drives OnUpdate.
    UpdateSystemBehaviour::SetStartHook([] { WorldSceneMgr::RegisterBattleLogicEvent(); });
    UpdateSystemBehaviour::SetPreTickHook([](float dt) { WorldSceneMgr::OnUpdate(dt); });
}

void WorldSceneMgr::RegisterBattleLogicEvent() {
    auto& bus = ZqEventMgr::Instance();
    // The handler is removed before it is added, so running the start hook a second time does not
    // make one event act twice. `integer` does the same for events that carry an int.
    const auto object = [&](int id, void (*f)(const Value&)) {
        auto h = EventObjectHandler::of(f);
        bus.Unregister(id, h);
        bus.Register(id, h);
    };
    const auto integer = [&](int id, void (*f)(std::int32_t)) {
        auto h = EventIntHandler::of(f);
        bus.Unregister(id, h);
        bus.Register(id, h);
    };
    object(BATTLE_LOGIC_MSG_START, [](const Value& v) { StartBattle(v); });
    object(BATTLE_CREATE_GAME_OBJ, [](const Value& v) { CreateGameObj(v); });
    object(BATTLE_UPDATE_GAME_OBJ, [](const Value& v) { UpdateGameObj(v); });
    object(BATTLE_REMOVE_GAME_OBJ, [](const Value& v) { RemoveGameObj(v); });
    object(BATTLE_STATIC_GAME_OBJ, [](const Value& v) { StaticGameObjList(v); });
    integer(BATTLE_RESULT, [](std::int32_t v) { GameOver(v); });
    integer(GAME_PAUSE, [](std::int32_t v) { GamePauseHandler(v); });
    // Registration leaves the battle flag down; it is StartBattle that raises it, and until then
    // GameOver returns at once.
    BattleShowFlag::SetOnGameBattle(false);
}

// Resolves a path under the scene root, or through the global search when no root is known. With a
// root named "Root", "/Root" is the root itself and "/Root/BattleCommon/RespawnNpc" is searched as
// "BattleCommon/RespawnNpc". A path without that prefix is taken as relative to the root; the
// result is null when nothing matches.
GameObject* WorldSceneMgr::GetGameObjByHier(const std::string& path) {
    Transform* root = units().sceneRoot.get();
    if (!root) return GameObject::find(path);
    const std::string& name = root->gameObject().name();
    if (path == "/" + name) return &root->gameObject();
    std::string rest = path;
    const std::string token = "/" + name + "/";
    for (std::size_t at; (at = rest.find(token)) != std::string::npos;) rest.erase(at, token.size());
    Transform* t = root->find(rest);
    return t ? &t->gameObject() : nullptr;
}

void WorldSceneMgr::StartBattle(const Value&) {
    GameObject* common = GameObject::find(kBattleCommon);
    GameObject* npc = GameObject::find(kRespawnNpc);
    // Tested before anything is changed, so a start in the wrong scene leaves the registry and a
    // running battle as they were. The message names the common node first when both are missing.
    if (!common || !npc) {
        EngineLog::instance().error(std::string("StartBattle: the battle scene has no ") +
                                    (common ? kRespawnNpc : kBattleCommon));
        return;
    }
    auto& reg = units();
    reg.sceneRoot = common->transform().parent();
    reg.npcRoot = &npc->transform();
    if (GameObject* fx = GameObject::find(kRespawnFx)) reg.sceneEffectRoot = &fx->transform();
    // Has to precede the steps below: Dispose lowers the battle flag and clears the registered
    // objects, so run later it would undo the flag and the node registration of this very start.
    Dispose(0);
    if (ActorDisplayMgr* d = ActorDisplayMgr::Instance()) d->ClearRecords();
    BattleShowFlag::SetOnGameBattle(true);
    // Sent with the flag already up, so listeners that ask OnGameBattle see a battle in progress.
    // The scene nodes are not yet registered at this point.
    ZqEventMgr::Instance().SendEvent(STORYLINE_START);
    if (auto rows = ZqCfgMgr::GetConfig<BattleSceneNodeCfg>()) {
        std::vector<std::shared_ptr<BattleSceneNodeCfg>> nodes;
        for (auto& r : *rows) nodes.push_back(std::static_pointer_cast<BattleSceneNodeCfg>(r));
        // Registration runs in ascending id order whatever the order of the table; rows with equal
        // ids keep their table order.
        std::stable_sort(nodes.begin(), nodes.end(), [](auto& a, auto& b) { return a->Id() < b->Id(); });
        for (auto& n : nodes)
            if (GameObject* g = GetGameObjByHier(n->Name().value_or(""))) {
                // A refused row costs no more than itself: it is logged and the loop goes on. Rows
                // whose name finds no object in this scene are passed over without a message.
                try {
                    EngBTObjMgr::Instance().RegisterGameObject(*g, static_cast<std::uint32_t>(n->Id()),
                                                               static_cast<std::int32_t>(NodeType::Scene));
                } catch (const std::invalid_argument& e) {
                    EngineLog::instance().warning(std::string("StartBattle: ") + e.what());
                }
            }
    }
    // Runs last, when the roots, the flag and the scene nodes are all set. It is not reached when
    // the start was refused above.
    if (state().collectorHook) state().collectorHook();
}

void WorldSceneMgr::Dispose(float delay) {
    auto& reg = units();
    // Both lists are copied before Clear empties the registry, because the loops below still need
    // the units. Clearing first also means that a lookup made during Destroy no longer finds a
    // unit that is going away.
    const auto characters = reg.characters();
    const auto skills = reg.skills();
    reg.Clear();
    for (auto& c : characters) c->Destroy(delay);
    // The delay applies to characters alone; skill units go at once.
    for (auto& s : skills) s->Destroy(0);
    EngBTObjMgr::Instance().ClearAllGameObject();
    GS::GameSystemDispose();
    // Ends a static state that was never resumed, so the next battle's updates do not run the
    // prelude by mistake.
    state().isCurStaticState = false;
    state().curSkillActorId = 0;
    BattleShowFlag::SetOnGameBattle(false);
}

void WorldSceneMgr::OnUpdate(float dt) {
    // Flushed before the units step, so a unit changed by the flush moves with that change in the
    // same tick.
    BattlePInvoke::FlushCPackBuffer();
    Engine* engine = Engine::tryCurrent();
    // The engine's own delta time is preferred; `dt` counts when no engine is current.
    units().StepUnits(engine ? engine->time().deltaTime() : dt);
}

void WorldSceneMgr::GameOver(int param) {
    // The first result lowers the flag, so a second one for the same battle is dropped here and
    // cannot start another round of win animations.
    if (!BattleShowFlag::OnGameBattle()) return;
    BattleShowFlag::SetOnGameBattle(false);
    // The code decides who cheers and how long the closing event waits. With 40, friendly
    // characters play "win" and event 4004 carries 40 after a delay of 3; with 3 nobody cheers and
    // the delay is 0.1. An unlisted code has no winners and a delay of 0, but its event is still
    // scheduled.
    std::optional<CharacterCampType> winners;
    float delay = 0;
    switch (param) {
    case 1: winners = CharacterCampType::Friendly; delay = 0.1f; break;
    case 2: winners = CharacterCampType::Enemy; delay = 1.5f; break;
    case 3:
    case 4:
    case 136:
    case 144: delay = 0.1f; break;
    case 40:
    case 48: winners = CharacterCampType::Friendly; delay = 3; break;
    case 72:
    case 80: winners = CharacterCampType::Enemy; delay = 1.5f; break;
    default: break;
    }
    if (winners) {
        const Value win = boxed(AnimationStruct{"win", 0});
        for (auto& c : units().characters())
            if (c->GetCampType() == *winners)
                c->UpdateObjectType({c->guid, UpdateObjectEnumType::Animation, UpdateObjectStateType::Runing, 0}, win);
    }
    auto& s = state();
    // An earlier closing sequence is still pending, so its event stands and this result sends none
    // of its own. The win animations above have already been started.
    if (!s.gameOverSeq.expired()) return;
    ZqSequenceMgr* mgr = ZqSequenceMgr::Instance();
    if (!mgr) {
        EngineLog::instance().error("GameOver: no sequence manager; event 4004 is not sent");
        return;
    }
    auto seq = mgr->CreateSequence();
    // Stored before Start, so that a callback run from within Start would clear this entry and not
    // have it set again afterwards.
    s.gameOverSeq = seq;
    seq->Add(delay, ZqSequenceCallback::from([param](const ZqSequenceParams&) {
                 // Cleared before the event goes out, so that a listener leading to another
                 // GameOver is not stopped by this finished sequence.
                 state().gameOverSeq.reset();
                 ZqEventMgr::Instance().SendEvent(BATTLE_RESULT_OVER, static_cast<std::int32_t>(param));
             }));
    seq->Start(false);
}

void WorldSceneMgr::GamePauseHandler(int param) {
    // 1 pauses and 2 resumes. Any other value, 0 included, disposes of the whole battle, so a new
    // pause code needs its own branch ahead of the last one.
    if (param == 1) GS::GameSystemPause();
    else if (param == 2) GS::GameSystemResume();
    else Dispose(0);
}

void WorldSceneMgr::AccelerateBattleHandler(float speed) {
    // Reaches the units registered at this moment, then keeps the speed for curGamePlaySpeed to
    // report.
    for (auto& c : units().characters()) c->SetPlaySpeed(speed);
    for (auto& s : units().skills()) s->SetPlaySpeed(speed);
    state().curGamePlaySpeed = speed;
}

void WorldSceneMgr::StartBattleMsg(const Value&) {
    // The systems are resumed before they are started. Unlike StartBattle, this method itself
    // neither looks for the scene roots nor touches the registry.
    GS::GameSystemResume();
    GS::GameStart();
}

// Stops the game systems alone. The static flag, camera mask and sound effects are left as they
// are, in contrast to a static Pause.
void WorldSceneMgr::GamePause() { GS::GameSystemPause(); }
void WorldSceneMgr::GameResume(bool) { GS::GameSystemResume(); }
// Lowers the flag without win animations or a closing event. A GameOver that follows returns at
// once, because it finds the flag down.
void WorldSceneMgr::ToolGameOver() { BattleShowFlag::SetOnGameBattle(false); }

// ---- typed commands ----

void WorldSceneMgr::StaticGameObj(int battleSType, int vTargetId) { applyStatic(battleSType, vTargetId); }

// `position` has two entries, x and z; the height travels in its own field. Despite the method's
// name the type is passed through, so type 2 builds a skill unit by the same path.
void WorldSceneMgr::CreateChar(int tempObjType, int id, int respawn, float posX, float posZ, float height,
                               float angleY, int charCampType, int cfgId) {
    CreateBattleObjectStruct r;
    r.Id = id;
    r.respawn = respawn;
    r.position[0] = posX;
    r.position[1] = posZ;
    r.height = height;
    r.angleY = angleY;
    r.campType = static_cast<CharacterCampType>(charCampType);
    r.cfgId = cfgId;
    createUnit(static_cast<SceneObjectType>(tempObjType), r);
}

void WorldSceneMgr::UpdatePostion(int tempObjType, int id, int stateType, float posX, float posZ, float height,
                                  float time) {
    // unitFor runs the static prelude, so during the static state the highlight comes before the
    // new position. The command name is used in the log line for an unsupported type.
    if (MovableObject* u = unitFor(tempObjType, id, "UpdateGameObj"))
        u->UpdateObjectType({id, UpdateObjectEnumType::Position, stateOf(stateType), 0},
                            boxed(TargetPosData{posX, posZ, height, time}));
}

void WorldSceneMgr::UpdateSubObj(int id, int stateType, int modelId, int isActive) {
    // Exactly 1 switches the sub-object on; 0, 2 or a negative number switch it off.
    applyToCharacter(id, UpdateObjectEnumType::SubObj, stateType, boxed(SubObjData{modelId, isActive == 1}));
}

void WorldSceneMgr::UpdateSpeed(int id, int stateType, float speed) {
    applyToCharacter(id, UpdateObjectEnumType::AcceSpeed, stateType, Value(speed));
}

void WorldSceneMgr::ResetChar(int id, int stateType) {
    applyToCharacter(id, UpdateObjectEnumType::Reset, stateType, Value(0));
}

void WorldSceneMgr::UpdateAnimation(int id, int stateType, int anNameId, float anExitTime) {
    // The command carries a row id, not a name: the animation to play is the Name of that
    // BattleTextCfg row. Without a row the command is dropped before the unit is touched.
    auto row = ZqCfgMgr::GetConfigById<BattleTextCfg>(anNameId, true);
    if (!row) return;
    applyToCharacter(id, UpdateObjectEnumType::Animation, stateType,
                     boxed(AnimationStruct{row->Name().value_or(""), anExitTime}));
}

void WorldSceneMgr::CreateEffect(int id, int effectCfgId, int charId, float angleY, int targetId) {
    CreateBattleObjectStruct r;
    r.Id = id;
    r.cfgId = effectCfgId;
    // The record holds just the effect's id and config; the actor, angle and target travel in the
    // BoneEffectStruct. When the system does not exist, the command is dropped.
    if (auto* a = GS::AssetAction()) a->CreateFx(r, BoneEffectStruct{charId, angleY, targetId}, state().isCurStaticState);
}

void WorldSceneMgr::CreateBuff(int id, int effectCfgId, int charId, float angleY, int targetId) {
    CreateBattleObjectStruct r;
    r.Id = id;
    r.cfgId = effectCfgId;
    if (auto* b = GS::VisualBuff()) b->AddBuff(r, BoneEffectStruct{charId, angleY, targetId}, state().isCurStaticState);
}

// The numbers are those of SceneObjectTypeName. `objId` names the unit or entry and `charId` the
// actor it belongs to, and several cases read just one of them. Types without a case are ignored
// without a log line.
void WorldSceneMgr::RemoveObj(int objType, int objId, int charId) {
    switch (objType) {
    case 1:
        if (auto c = units().RemoveCharacter(objId)) {
            c->Destroy(0);
            // Takes the character off the camera's targets, undoing what registerUnit added. It
            // runs only when a character was really removed, and passes the id as `charId`, the
            // one argument case 18 reads.
            RemoveObj(18, objId, objId);
        }
        break;
    case 18:
        if (auto* ce = GS::CESystem()) ce->RemoveAction(charId, VcamEffectType::DeleteTarget);
        break;
    case 2:
        if (auto s = units().RemoveSkill(objId)) s->Destroy(0);
        break;
    case 3:
        if (auto* b = GS::VisualBuff()) b->RemoveBuff(charId, objId);
        break;
    case 4:
        if (auto* a = GS::AssetAction()) a->StopFx(objId);
        break;
    case 11:
        // Type 11 ignores both ids and disposes of the whole asset action system, not of a single
        // effect.
        if (auto* a = GS::AssetAction()) a->Dispose();
        break;
    case 12:
        if (auto* f = GS::FreezeASystem()) f->StopFreezeAction(charId, objId);
        break;
    case 13:
        if (auto* h = GS::HideSystem()) h->StopHideAction(charId, objId);
        break;
    case 14:
        if (auto* s = GS::ScaleSystem()) s->RemoveAction(charId, objId);
        break;
    case 15:
        if (auto* m = GS::MatAniAction()) m->RemoveMatAction(charId, objId);
        break;
    case 16:
        if (auto* m = GS::MotionCSystem()) m->RemoveAction(charId, objId);
        break;
    case 17:
        if (auto* h = GS::HBarSystem()) h->RemoveAction(charId, objId);
        break;
    case 19:
        if (auto* m = GS::MatAniAction()) m->DeleteRunningItem(charId);
        break;
    default: break;
    }
}

// TargetDirData takes angleY, angleX, time, while the parameters come as angleY, time, angleX. All
// three are floats, so a mix-up would not be caught by the compiler.
void WorldSceneMgr::UpdateRotation(int objType, int id, int stateType, float angleY, float time, float angleX) {
    if (MovableObject* u = unitFor(objType, id, "UpdateGameObj"))
        u->UpdateObjectType({id, UpdateObjectEnumType::Dir, stateOf(stateType), 0},
                            boxed(TargetDirData{angleY, angleX, time}));
}

void WorldSceneMgr::CreateDamageText(int charId, int damage, int damageType) {
    if (auto* d = GS::DamageText()) d->PlayDamageText(charId, damage, damageType);
}

void WorldSceneMgr::CreatePopText(int charId, int hasHelp, int textId, float duration, float delay) {
    // The typed command has no image field and passes 0, the same value the list form uses when
    // its seventh item is missing.
    if (auto* p = GS::PopupText()) p->CreatePopupText(charId, hasHelp, textId, duration, delay, 0);
}

void WorldSceneMgr::CreatEnergy(int objType, int campType, int posIndex, int currVal, int totalVal) {
    // A total of 0 has no fraction to show: it sends 0.
    const float fraction = totalVal == 0 ? 0.0f : static_cast<float>(currVal) / static_cast<float>(totalVal);
    sendEnergy(objType, Value(campType), Value(posIndex), fraction);
}

// The actor id is accepted to match the command record but not used: the shake goes to the main
// camera.
void WorldSceneMgr::CreateCamShake(int camShakeId, int) { shake(camShakeId); }

void WorldSceneMgr::UpdateMirrorObj(int objType, int id, int stateType, float scaleX, float scaleZ) {
    // The two factors travel as a boxed std::vector<float> in the order x, z, the same form
    // UpdateGameObj builds from its list.
    if (MovableObject* u = unitFor(objType, id, "UpdateGameObj"))
        u->UpdateObjectType({id, UpdateObjectEnumType::Scale, stateOf(stateType), 0},
                            boxed(std::vector<float>{scaleX, scaleZ}));
}

// ---- event twins ----

void WorldSceneMgr::CreateGameObj(const Value& value) {
    static constexpr const char* twin = "CreateGameObj";
    const std::vector<Value> list = ListOf(value, twin);
    // The type is not known yet, so a list that is too short is reported as type 0. Once it is
    // read, the `need` helper reports the real one.
    needItems(twin, 0, list, 1);
    const int type = intText(twin, list, 0);
    trace("\n\n事件：CreateGameObj");
    trace("\n类型：" + SceneObjectTypeName(type));
    const auto need = [&](std::size_t n) { needItems(twin, type, list, n); };
    switch (static_cast<SceneObjectType>(type)) {
    case SceneObjectType::Character:
    case SceneObjectType::Skill: {
        need(2);
        // An id that is already taken makes createUnit drop the command, yet the list is still
        // recorded at the end.
        createUnit(static_cast<SceneObjectType>(type), record<CreateBattleObjectStruct>(twin, list, 1, "CreateBattleObjectStruct"));
        break;
    }
    case SceneObjectType::Buff:
    case SceneObjectType::Effect: {
        need(3);
        const auto& r = record<CreateBattleObjectStruct>(twin, list, 1, "CreateBattleObjectStruct");
        const auto& bone = record<BoneEffectStruct>(twin, list, 2, "BoneEffectStruct");
        trace("\n特效Id：" + std::to_string(r.cfgId));
        // 3 is Buff, so the other branch handles Effect. Both records were read above, so a bad
        // bone item throws before either system is called.
        if (type == 3) {
            if (auto* b = GS::VisualBuff()) b->AddBuff(r, bone, state().isCurStaticState);
        } else if (auto* a = GS::AssetAction()) {
            a->CreateFx(r, bone, state().isCurStaticState);
        }
        break;
    }
    case SceneObjectType::DamageText: {
        need(4);
        // The items are read into locals first, so they are checked from left to right and a bad
        // third item throws before any text is shown.
        const int actor = intText(twin, list, 1);
        const int damage = intText(twin, list, 2);
        const int damageType = intText(twin, list, 3);
        CreateDamageText(actor, damage, damageType);
        break;
    }
    case SceneObjectType::PopupText: {
        need(6);
        const int actor = intText(twin, list, 1), help = intText(twin, list, 2), text = intText(twin, list, 3);
        const float duration = static_cast<float>(numberText(twin, list, 4));
        const float delay = static_cast<float>(numberText(twin, list, 5));
        // The image is optional: six items give 0, and a seventh has to be a number or the text of
        // one.
        const int image = list.size() >= 7 ? intText(twin, list, 6) : 0;
        if (auto* p = GS::PopupText()) p->CreatePopupText(actor, help, text, duration, delay, image);
        break;
    }
    case SceneObjectType::Hp:
    case SceneObjectType::Mp: {
        need(5);
        // The camp has to be a real number, while the current and total values may be text. The
        // position index is forwarded as it came, without a check.
        const int camp = boxedInt(twin, list, 1);
        const double current = numberText(twin, list, 3), total = numberText(twin, list, 4);
        const float fraction = total == 0 ? 0.0f : static_cast<float>(current) / static_cast<float>(total);
        sendEnergy(type, Value(camp), list[2], fraction);
        break;
    }
    case SceneObjectType::Shake: need(2); shake(intText(twin, list, 1)); break;
    case SceneObjectType::FreezeAction: {
        need(3);
        const int actor = boxedInt(twin, list, 1), entry = boxedInt(twin, list, 2);
        if (auto* f = GS::FreezeASystem()) f->CreateFreezeAction(actor, entry);
        break;
    }
    case SceneObjectType::HideMesh: {
        need(3);
        const int actor = boxedInt(twin, list, 1), entry = boxedInt(twin, list, 2);
        // The mesh list is optional. Nil or a missing item reaches the system as a null pointer,
        // and an empty list as a pointer to an empty vector, so the two can be told apart.
        const auto meshes = textList(twin, list, 3);
        if (auto* h = GS::HideSystem()) h->CreateHideAction(actor, entry, meshes ? &*meshes : nullptr);
        break;
    }
    case SceneObjectType::ScaleMesh:
    case SceneObjectType::IdleChange: {
        need(4);
        // Items 1 to 3 without the leading type; their contents are not checked here. The
        // `need(4)` above guarantees that the end iterator lies within the list.
        const std::vector<Value> items(list.begin() + 1, list.begin() + 4);
        if (type == 14) {
            if (auto* s = GS::ScaleSystem()) s->CreateAction(items);
        } else if (auto* m = GS::MotionCSystem()) {
            m->CreateAction(items);
        }
        break;
    }
    case SceneObjectType::MatAnimation: {
        need(3);
        const int actor = boxedInt(twin, list, 1), entry = boxedInt(twin, list, 2);
        // Floats and names are independent, and either may be missing. To give names without
        // floats the sender puts nil at index 3, since the items are found by position.
        const auto floats = floatList(twin, list, 3);
        const auto names = textList(twin, list, 4);
        if (auto* m = GS::MatAniAction())
            m->CreateChangeMatAction(actor, entry, floats ? &*floats : nullptr, names ? &*names : nullptr);
        break;
    }
    case SceneObjectType::HideHP: {
        need(3);
        if (auto* h = GS::HBarSystem()) h->CreateAction(std::vector<Value>(list.begin() + 1, list.begin() + 3));
        break;
    }
    case SceneObjectType::VcamEffect: {
        need(3);
        const int actor = boxedInt(twin, list, 1), kind = boxedInt(twin, list, 2);
        if (auto* ce = GS::CESystem()) ce->CreateAction(actor, static_cast<VcamEffectType>(kind));
        break;
    }
    // Types 10, 11 and 19 have names but no creation, so they end here along with unknown numbers.
    // The error is logged, not thrown, so the list is still recorded.
    default:
        EngineLog::instance().error("unsupported ISceneUnit type:" + SceneObjectTypeName(type));
        break;
    }
    recordList(ActorDisplayMgr::RecordList::Create, list);
}

void WorldSceneMgr::UpdateGameObj(const Value& value) {
    static constexpr const char* twin = "UpdateGameObj";
    const std::vector<Value> list = ListOf(value, twin);
    needItems(twin, 0, list, 2);
    const int type = intText(twin, list, 0);
    const auto& r = record<UpdateBattleObjectStruct>(twin, list, 1, "UpdateBattleObjectStruct");
    Value data = list.size() > 2 ? list[2] : Value();
    // Scale arrives as two loose numbers instead of one boxed record. They are packed into the
    // vector that units expect: {1, record, "2", "0.5"} gives {2, 0.5}.
    if (r.Type == UpdateObjectEnumType::Scale && (type == 1 || type == 2)) {
        needItems(twin, type, list, 4);
        data = boxed(std::vector<float>{static_cast<float>(numberText(twin, list, 2)),
                                        static_cast<float>(numberText(twin, list, 3))});
    }
    trace("\n\n事件：UpdateGameObj");
    switch (type) {
    case 3:
        if (units().GetCharacterUnit(r.Id))
            if (auto* b = GS::VisualBuff()) b->TriggerBuff(r.actorId, r.Id);
        break;
    case 2:
        if (MovableObject* u = unitFor(2, r.Id, twin)) u->UpdateObjectType(r, data);
        break;
    case 1: {
        SceneCharacter* c = units().GetCharacterUnit(r.Id);
        // Leaves the switch and not the method, so an update for a missing character still goes to
        // the records.
        if (!c) break;
        // Only a running animation has its name replaced; other animation states pass the data on
        // as it came.
        if (r.Type == UpdateObjectEnumType::Animation && r.state == UpdateObjectStateType::Runing) {
            const auto& anim = record<AnimationStruct>(twin, list, 2, "AnimationStruct");
            // `aniName` holds a row id as text. Putting it in a one-item list lets intText parse
            // it: "12" looks up row 12, whose Name becomes the animation, while the exit time is
            // kept. Text that is not a number throws.
            std::vector<Value> id{Value(anim.aniName)};
            auto row = ZqCfgMgr::GetConfigById<BattleTextCfg>(intText(twin, id, 0), true);
            if (!row) break;
            data = boxed(AnimationStruct{row->Name().value_or(""), anim.exitTime});
        }
        // Comes after the row lookup, so an animation that is dropped for lack of a row neither
        // highlights nor resumes the character.
        prelude(*c);
        c->UpdateObjectType(r, data);
        break;
    }
    default:
        EngineLog::instance().error("UpdateGameObj unsupported ISceneUnit type:" + SceneObjectTypeName(type));
        break;
    }
    recordList(ActorDisplayMgr::RecordList::Update, list);
}

void WorldSceneMgr::RemoveGameObj(const Value& value) {
    static constexpr const char* twin = "RemoveGameObj";
    const std::vector<Value> list = ListOf(value, twin);
    needItems(twin, 0, list, 2);
    const int type = intText(twin, list, 0);
    const auto& r = record<RemoveObjectStruct>(twin, list, 1, "RemoveObjectStruct");
    trace("\n\n事件：RemoveGameObj");
    // The record's Id goes in as the object and its actorId as the character. For a character the
    // camera target is dropped along with the unit.
    RemoveObj(type, r.Id, r.actorId);
    recordList(ActorDisplayMgr::RecordList::Remove, list);
}

void WorldSceneMgr::StaticGameObjList(const Value& value) {
    static constexpr const char* twin = "StaticGameObj";
    const std::vector<Value> list = ListOf(value, twin);
    needItems(twin, 0, list, 1);
    const int type = intText(twin, list, 0);
    // These types carry a target at index 1: {1} alone throws, while {2} is accepted and passes
    // target 0. The target is read before applyStatic, so a bad one leaves the static state
    // unchanged.
    const bool needsTarget = type == 1 || type == 3 || type == 4;
    if (needsTarget) needItems(twin, type, list, 2);
    applyStatic(type, needsTarget ? intText(twin, list, 1) : 0);
}

// ---- development trace ----

void WorldSceneMgr::AppendStr(const Value& obj) {
    auto& s = state();
    // The index is tested on each call because iDisplayType hands out a writable reference. A
    // value outside 0 to 4 turns the trace off without an error.
    if (!s.isDevelopLog || s.iDisplayType < 0 || s.iDisplayType > 4) return;
    s.logicData[static_cast<std::size_t>(s.iDisplayType)] += obj.toString();
}

void WorldSceneMgr::SetToolData(int type) {
    // A type outside the five buffers sends nothing. Otherwise the event carries the whole text
    // gathered so far, and the buffer is not emptied.
    if (type < 0 || type > 4) return;
    ZqEventMgr::Instance().SendEvent(TOOL_UPDATE_LOGIC_DATA, Value(state().logicData[static_cast<std::size_t>(type)]));
}

void WorldSceneMgr::RevLogicData(const Value& value) {
    static constexpr const char* twin = "RevLogicData";
    const std::vector<Value> list = ListOf(value, twin);
    needItems(twin, 0, list, 1);
    const int step = intText(twin, list, 0);
    auto& s = state();
    // Step 1 opens a new frame. Its event goes out before the buffers are cleared, so a listener
    // can still ask for the previous frame's text.
    if (step == 1) {
        needItems(twin, step, list, 2);
        s.sFrameId = list[1].toString();
        ZqEventMgr::Instance().SendEvent(TOOL_UPDATE_FRAME_DATA, Value(s.sFrameId));
        for (auto& b : s.logicData) b.clear();
        return;
    }
    if (step < 2 || step > 5) return;
    // Steps 2 to 5 write to buffers 0 to 3. Items are joined with "@" and the entry is closed with
    // "$", so {3, "a", "b"} adds "a@b$" to buffer 1. A list with the step alone adds just "$".
    std::string& b = s.logicData[static_cast<std::size_t>(step - 2)];
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (i > 1) b += "@";
        b += list[i].toString();
    }
    b += "$";
}

void WorldSceneMgr::CreateDebugObj(const Value& value) {
    static constexpr const char* twin = "CreateDebugObj";
    const std::vector<Value> list = ListOf(value, twin);
    needItems(twin, 0, list, 2);
    // The shape is read from index 1, and the item at index 0 is not looked at. The item counts
    // below include both.
    const int kind = intText(twin, list, 1);
    switch (kind) {
    case 1: // Line: two points
        needItems(twin, kind, list, 4);
        line(pointOf(twin, list, 2), pointOf(twin, list, 3));
        break;
    case 2: { // Rect: centre, length, width, direction (degrees)
        needItems(twin, kind, list, 6);
        const Vector3 c = pointOf(twin, list, 2);
        const float len = static_cast<float>(numberText(twin, list, 3)) / 2;
        const float wid = static_cast<float>(numberText(twin, list, 4)) / 2;
        const float dir = static_cast<float>(numberText(twin, list, 5)) * 3.14159265f / 180;
        // `f` points along the length and `r` is `f` turned a quarter on the ground; direction 0
        // gives f = (0, 0, 1) and r = (1, 0, 0). With length 4 and width 2 around the origin, the
        // corners are (1, 2), (-1, 2), (-1, -2) and (1, -2) in x and z.
        const Vector3 f{std::sin(dir), 0, std::cos(dir)}, r{f.z, 0, -f.x};
        const Vector3 corners[4] = {c + f * len + r * wid, c + f * len - r * wid, c - f * len - r * wid,
                                    c - f * len + r * wid};
        // The corners are listed in order around the rectangle, and the modulo joins the last one
        // to the first, which closes the outline.
        for (int i = 0; i < 4; ++i) line(corners[i], corners[(i + 1) % 4]);
        break;
    }
    case 3: { // Circle_Fan: centre, radius, angle, two edge points
        needItems(twin, kind, list, 7);
        const Vector3 c = pointOf(twin, list, 2);
        const float radius = static_cast<float>(numberText(twin, list, 3));
        const float angle = static_cast<float>(numberText(twin, list, 4));
        const Vector3 a = pointOf(twin, list, 5), b = pointOf(twin, list, 6);
        constexpr int kSegments = 36;
        // Above 359.99 the shape counts as a full circle of 36 chords, 10 degrees apiece, starting
        // on the +z side. The two edge points are then not drawn, but they still have to be
        // present and readable.
        if (angle > 359.99f) {
            for (int i = 0; i < kSegments; ++i) {
                const float t0 = 2 * 3.14159265f * static_cast<float>(i) / kSegments;
                const float t1 = 2 * 3.14159265f * static_cast<float>(i + 1) / kSegments;
                line(c + Vector3{std::sin(t0), 0, std::cos(t0)} * radius, c + Vector3{std::sin(t1), 0, std::cos(t1)} * radius);
            }
        } else {
            // The two edges and an arc through the circle's point between them.
            const Vector3 mid = ActorDisplayMgr::GetCirclePoint(c, radius, a, b);
            line(c, a);
            line(c, b);
            // The arc is approximated by two chords that meet at `mid`, so a fan costs four lines
            // whatever its angle.
            line(a, mid);
            line(mid, b);
        }
        break;
    }
    // An unknown shape throws, where an unknown unit type in the other list commands is merely
    // logged.
    default: bad(twin, "unknown debug shape " + std::to_string(kind));
    }
}

} // namespace zq
