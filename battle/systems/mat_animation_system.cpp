/*
 * Decides which of a character's material changes is applied and which wait. One map lists the
 * changes per actor id, the other holds the applied one, which is also in the list. A one-shot
 * change is listed only while it is applied; looping ones stay listed when outranked and can come
 * back later. Creation compares levels with the applied change, while expiry, early deletion and
 * removal of the applied one go through ResumeLastOne to pick the next.
 */
#include "battle/systems/mat_animation_system.h"

#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"

#include <algorithm>

namespace zq {

MatAnimationSystem::MatAnimationSystem() : RecordedAgent("MatAnimationSystem") {}

void MatAnimationSystem::Erase(std::vector<Action>& list, const Action& action) {
    auto it = std::find(list.begin(), list.end(), action);
    if (it != list.end()) list.erase(it);
}

void MatAnimationSystem::CreateChangeMatAction(int actorId, int entryId, const std::vector<float>* floats,
                                               const std::vector<std::string>* names) {
    log_.add("CreateChangeMatAction " + std::to_string(actorId) + " " + std::to_string(entryId) + " " +
             RequestLog::describe(floats) + " " + RequestLog::describe(names));
    auto& list = GetOrCreateFromDic(actorId, _allMatAniItems);
    auto& running = GetOrCreateFromDic(actorId, _allRunningAniItems);
    SceneCharacter* unit = BattleUnitRegistry::Instance().GetCharacterUnit(actorId);
    if (!unit || !floats || floats->size() < 2 || !names || names->empty()) return;
    const auto& p = *floats;
    const int changeType = static_cast<int>(p[0]);
    const auto loopType = static_cast<MatAniContinueType>(static_cast<int>(p[1]));
    const float time = p.size() >= 3 ? p[2] : 0;
    const int level = p.size() == 4 ? static_cast<int>(p[3]) : 0;
    const int speedFlag = p.size() == 5 ? static_cast<int>(p[4]) : 0;
    const float playSpeed = speedFlag == 1 ? unit->speed : 1;

    auto change = std::make_shared<MatAniAction>();
    auto init = [&] {
        change->Init(unit->actorLoader, *names, time, entryId, changeType, loopType, level, playSpeed);
    };
    if (!list.empty()) {
        Action r = running;
        if (!r) return;
        // With level 3 running, a level 2 loop waits in the list, a level 2 one-shot is dropped,
        // and a level 3 change of either kind takes over.
        if (level < r->Level) {
            if (loopType == MatAniContinueType::OnlyOnce) return;
            init();
            list.push_back(change);
            // It has not played yet, but its first play will already be a return, so its names are
            // marked now.
            change->MarkReturnNames();
            return;
        }
        // The old change is undone before the new one plays: Stop names no change to the loader,
        // so a later call could undo the new one too.
        r->Stop();
        // The running change itself: a lower looping change appended after
        // it would be the list's last.
        if (r->IsOneShot()) Erase(list, r);
    }
    init();
    change->Play();
    list.push_back(change);
    running = change;
}

void MatAnimationSystem::RemoveMatAction(int actorId, int entryId) {
    log_.add("RemoveMatAction " + std::to_string(actorId) + " " + std::to_string(entryId));
    auto& list = GetOrCreateFromDic(actorId, _allMatAniItems);
    auto it = std::find_if(list.begin(), list.end(), [&](const Action& a) { return a->EntryIdRecord == entryId; });
    if (it == list.end()) return;
    Action change = *it;
    if (change->IsOneShot()) return;
    auto r = _allRunningAniItems.find(actorId);
    // A waiting loop is not the applied change, so it leaves the list without touching materials.
    if (r == _allRunningAniItems.end() || r->second != change) {
        list.erase(it);
        return;
    }
    change->Stop();
    list.erase(it);
    ResumeLastOne(actorId, list);
}

void MatAnimationSystem::DeleteRunningItem(int actorId) {
    log_.add("DeleteRunningItem " + std::to_string(actorId));
    auto items = _allMatAniItems.find(actorId);
    auto r = _allRunningAniItems.find(actorId);
    // Only a one-shot is stopped here; a running loop stays listed and takes part in the pick
    // below, so it may be played again.
    if (r != _allRunningAniItems.end() && r->second && r->second->IsOneShot()) {
        r->second->Stop();
        if (items != _allMatAniItems.end()) Erase(items->second, r->second);
    }
    if (items != _allMatAniItems.end()) ResumeLastOne(actorId, items->second);
}

void MatAnimationSystem::ResumeLastOne(int actorId, std::vector<Action>& list) {
    auto r = _allRunningAniItems.find(actorId);
    if (r == _allRunningAniItems.end()) return;
    // Cleared first, so an empty list leaves nothing marked as running.
    r->second = nullptr;
    Action best;
    // Arrival order with >= gives ties to the latest: levels 1, 3, 3 pick the third.
    for (auto& a : list)
        if (!best || a->Level >= best->Level) best = a;
    if (!best) return;
    r->second = best;
    best->Play();
}

void MatAnimationSystem::OnUpdate(float dt, float) {
    listTempUpdate.clear();
    for (auto& [id, r] : _allRunningAniItems) {
        // Loops and empty slots are skipped; only an applied one-shot loses time, and a paused one
        // reports unfinished.
        if (!r || !r->IsOneShot() || !r->OnUpdate(dt)) continue;
        r->Stop();
        if (auto items = _allMatAniItems.find(id); items != _allMatAniItems.end()) Erase(items->second, r);
        listTempUpdate.push_back(id);
    }
    for (int id : listTempUpdate) ResumeLastOne(id, _allMatAniItems[id]);
}

void MatAnimationSystem::Pause() {
    log_.add("Pause");
    for (auto& [id, r] : _allRunningAniItems)
        if (r) r->Pause();
}

void MatAnimationSystem::Resume() {
    log_.add("Resume");
    for (auto& [id, r] : _allRunningAniItems)
        if (r) r->Resume();
}

void MatAnimationSystem::Dispose() {
    log_.add("Dispose");
    _allRunningAniItems.clear();
    for (auto& [id, list] : _allMatAniItems) {
        // The last listed change acts for the whole list, as Stop passes the loader nothing
        // specific to one change.
        if (!list.empty()) list.back()->Dispose();
        list.clear();
    }
    _allMatAniItems.clear();
}

const std::vector<MatAnimationSystem::Action>& MatAnimationSystem::Items(int actorId) const {
    // The static empty list lets the method return a reference for an unknown actor without adding
    // a map entry.
    static const std::vector<Action> none;
    auto it = _allMatAniItems.find(actorId);
    return it == _allMatAniItems.end() ? none : it->second;
}

MatAnimationSystem::Action MatAnimationSystem::Running(int actorId) const {
    auto it = _allRunningAniItems.find(actorId);
    return it == _allRunningAniItems.end() ? nullptr : it->second;
}

} // namespace zq
