// The display component's development samples: nothing in the client calls
// them; a developer does, to see the battle screens react without a core.
#include "battle/objects/battle_structs.h"
#include "battle/scene/actor_display_mgr.h"
#include "battle/scene/world_scene_mgr.h"
#include "core/events/zq_event_mgr.h"
#include "platform/base/random.h"
#include "platform/engine/engine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zq {

namespace {

// The ids the samples send through the event manager. They are spelled out here, so a change to an
// event's number elsewhere has to be repeated in this list.
enum SampleEvent : int {
    BATTLE_TIME_COUNT = 3001,
    BATTLE_COIN_COUNT = 3002,
    BATTLE_LOGIC_LAUNCH_SKILL = 3011,
    BATTLE_BOX_COUNT = 3013,
    BATTLE_CREATE_GAME_OBJ = 4101,
    BATTLE_REMOVE_GAME_OBJ = 4103,
};

// Takes the value by copy and moves that copy into shared storage, so a caller's local struct can
// go out of scope while the box lives on.
template <class T>
Value boxed(T v) {
    return Value::box(std::make_shared<T>(std::move(v)));
}

// Produces a boxed std::vector<Value>, the same form in which a battle record keeps a command's
// items.
Value listOf(std::vector<Value> items) { return boxed(std::move(items)); }

void send(int id, std::int32_t v) { ZqEventMgr::Instance().SendEvent(id, v); }

} // namespace

void ActorDisplayMgr::TestTimeCount() {
    // Used only when no engine is running, so the sample still sends a number. The upper bound of
    // the range is exclusive: 90 gives at most 89.
    Random fallback;
    Engine* engine = Engine::tryCurrent();
    Random& rnd = engine ? engine->random() : fallback;
    send(BATTLE_TIME_COUNT, rnd.range(0, 90));
}

void ActorDisplayMgr::TestCoinCount() { send(BATTLE_COIN_COUNT, 321); }
void ActorDisplayMgr::TestBoxCount() { send(BATTLE_BOX_COUNT, 321); }
void ActorDisplayMgr::TestSkillLaunch() { send(BATTLE_LOGIC_LAUNCH_SKILL, 1); }

// The three lists share their first item and the origin. The second item differs per shape, and so
// does the tail: one point, then three numbers, then two numbers followed by two points. Item
// order matters, since the values carry no names.
void ActorDisplayMgr::TestDebugShapes() {
    const Value origin = boxed(Vector3{0, 0, 0});
    WorldSceneMgr::CreateDebugObj(listOf({Value(10), Value(1), origin, boxed(Vector3{2, 0, 0})}));
    WorldSceneMgr::CreateDebugObj(listOf({Value(10), Value(2), origin, Value(2), Value(1), Value(45)}));
    WorldSceneMgr::CreateDebugObj(
        listOf({Value(10), Value(3), origin, Value(2), Value(90), boxed(Vector3{2, 0, 0}), boxed(Vector3{0, 0, 2})}));
}

// The object type comes first as a plain integer, followed by the character's id and the amount.
void ActorDisplayMgr::TestDamageText(int actorId) {
    ZqEventMgr::Instance().SendEvent(BATTLE_CREATE_GAME_OBJ,
                                     listOf({Value(static_cast<int>(SceneObjectType::DamageText)), Value(actorId),
                                             Value(-250), Value(1)}));
}

// Only the id and the configuration id are filled in; the other fields of the struct keep their
// defaults. The character is named in the second struct, not in the first.
void ActorDisplayMgr::TestAddBuff(int buffId, int cfgId, int actorId) {
    CreateBattleObjectStruct r;
    r.Id = buffId;
    r.cfgId = cfgId;
    ZqEventMgr::Instance().SendEvent(BATTLE_CREATE_GAME_OBJ,
                                     listOf({Value(static_cast<int>(SceneObjectType::Buff)), boxed(r),
                                             boxed(BoneEffectStruct{actorId, 0, 0})}));
}

// Pass the same buffId and actorId as in TestAddBuff to address the entry that call created.
void ActorDisplayMgr::TestRemoveBuff(int buffId, int actorId) {
    ZqEventMgr::Instance().SendEvent(BATTLE_REMOVE_GAME_OBJ,
                                     listOf({Value(static_cast<int>(SceneObjectType::Buff)),
                                             boxed(RemoveObjectStruct{buffId, actorId})}));
}

} // namespace zq
