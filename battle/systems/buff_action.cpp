/*
 * Turns one buff view row into requests to whichever system shows it. The constructor caches the
 * row's kind, Play reads the row again for its parameters and either calls the asset system or
 * sends a create list on the event bus, and Stop undoes the play by entry id. livePlays_ links the
 * two: it counts the creates that need a removal, so that Stop sends exactly as many.
 */
#include "battle/systems/buff_action.h"

#include "battle/systems/asset_action_system.h"
#include "battle/systems/gs.h"
#include "config/buff_cfgs.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/events/zq_event_mgr.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq {

namespace {

constexpr int BATTLE_CREATE_GAME_OBJ = 4101, BATTLE_REMOVE_GAME_OBJ = 4103;
constexpr float kPopupSeconds = 0.5f;

template <class T>
Value boxed(T v) {
    return Value::box(std::make_shared<T>(std::move(v)));
}

template <class T>
Value boxedList(const std::optional<std::vector<T>>& list) {
    // An absent list keeps its slot as a default Value, so the request has the same length either
    // way.
    return list ? boxed(*list) : Value();
}

void send(int event, std::vector<Value> list) { ZqEventMgr::Instance().SendEvent(event, boxed(std::move(list))); }

// The object type a kind's create and removal lists carry; 0 for kinds without.
int objectTypeOf(BuffEffectType kind) {
    switch (kind) {
    case BuffEffectType::Freeze: return static_cast<int>(SceneObjectType::FreezeAction);
    case BuffEffectType::Hide: return static_cast<int>(SceneObjectType::HideMesh);
    case BuffEffectType::Scale: return static_cast<int>(SceneObjectType::ScaleMesh);
    case BuffEffectType::Material: return static_cast<int>(SceneObjectType::MatAnimation);
    case BuffEffectType::IdleAni: return static_cast<int>(SceneObjectType::IdleChange);
    case BuffEffectType::HideHPBar: return static_cast<int>(SceneObjectType::HideHP);
    // Stop takes 0 to mean that there is nothing to remove.
    default: return 0;
    }
}

} // namespace

BuffAction::BuffAction(const CreateBattleObjectStruct& obj, const BoneEffectStruct& data, bool highlight)
    : entryId(obj.Id), actorId(data.actorId), cfgId(obj.cfgId), targetId(data.targetId), highLight(highlight),
      angle(data.localAngleY) {
    // Without a row the kind stays at -1, which matches no case in Play and no object type in
    // Stop.
    if (auto row = ZqCfgMgr::GetConfigById<BuffViewCfg>(obj.cfgId, true)) effectType = static_cast<BuffEffectType>(row->Type());
}

std::pair<int, int> BuffAction::PopupTextOf(float v) {
    // Comes before the casts below, as converting NaN or an infinity to int is undefined. Negative
    // infinity gives (0, 0) too, unlike other negative values, which give (6, 0).
    if (!std::isfinite(v) || v >= 12) return {0, 0};
    if (v < 2) return {6, 0};
    // For 4.7 the band is 2 and the whole part 4, giving (8, 1); for 5.5 the band is again 2 but
    // the whole part 5, giving (8, 2).
    const int band = static_cast<int>(std::floor(v / 2)); // 1..5
    const int whole = static_cast<int>(std::floor(v));
    return {6 + band, whole == band * 2 ? 1 : 2};
}

void BuffAction::Play() {
    auto row = ZqCfgMgr::GetConfigById<BuffViewCfg>(cfgId, true);
    if (!row) return;
    const auto p1 = row->GetParam1List();
    const auto p2 = row->GetParam2List();
    const int type = objectTypeOf(effectType);
    switch (effectType) {
    case BuffEffectType::Effect:
        if (!p1) return;
        if (auto* a = GS::AssetAction()) a->CreateBuffEffect(entryId, actorId, targetId, *p1, highLight, angle);
        return;
    case BuffEffectType::PopupText: {
        if (!p1 || p1->size() < 2) return;
        const float help = (*p1)[0];
        // The flag must be a whole number: 1.5 drops the request.
        if (!std::isfinite(help) || std::trunc(help) != help) return;
        const auto [text, image] = PopupTextOf((*p1)[1]);
        send(BATTLE_CREATE_GAME_OBJ, {Value(static_cast<int>(SceneObjectType::PopupText)), Value(actorId), Value(help),
                                      Value(text), Value(kPopupSeconds), Value(0.0f), Value(image)});
        // Leaves without reaching the counter, because a pop-up has no object type for Stop to
        // remove.
        return;
    }
    case BuffEffectType::Freeze:
    case BuffEffectType::HideHPBar: send(BATTLE_CREATE_GAME_OBJ, {Value(type), Value(actorId), Value(entryId)}); break;
    case BuffEffectType::Hide:
        send(BATTLE_CREATE_GAME_OBJ, {Value(type), Value(actorId), Value(entryId), boxedList(p2)});
        break;
    case BuffEffectType::Scale:
    case BuffEffectType::IdleAni: {
        const std::size_t need = effectType == BuffEffectType::Scale ? 4 : 3;
        if (!p1 || p1->size() < need) return;
        send(BATTLE_CREATE_GAME_OBJ, {Value(type), Value(actorId), Value(entryId), boxedList(p1)});
        break;
    }
    case BuffEffectType::Material:
        if (!p1) return;
        send(BATTLE_CREATE_GAME_OBJ, {Value(type), Value(actorId), Value(entryId), boxedList(p1), boxedList(p2)});
        break;
    default: return;
    }
    // Reached only by the kinds that left the switch with break, after their create was sent. Two
    // plays make this 2, and Stop then sends two removals with the same entry id.
    ++livePlays_;
}

// The counter is zeroed before the first removal goes out, so a second Stop, even one made by an
// event handler, sends nothing more.
void BuffAction::Stop() {
    if (effectType == BuffEffectType::Effect) {
        if (auto* a = GS::AssetAction()) a->StopFx(entryId);
        return;
    }
    const int type = objectTypeOf(effectType);
    if (type == 0) return;
    // One removal per play: a trigger stacked its own entry, which ends too.
    for (int plays = std::exchange(livePlays_, 0); plays > 0; --plays)
        send(BATTLE_REMOVE_GAME_OBJ, {Value(type), boxed(RemoveObjectStruct{entryId, actorId})});
}

} // namespace zq
