/*
 * Keeps a stack of scale actions per actor id and ticks just the top of each. A new request pauses
 * the top and goes above it. A removed top stays in place until its recovery has run, while a
 * removed lower action leaves at once.
 */
#include "battle/systems/scale_mesh_system.h"

#include "battle/systems/float_list_of.h"
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"

#include <algorithm>
#include <optional>

namespace zq {


ScaleMeshSystem::ScaleMeshSystem() : RecordedAgent("ScaleMeshSystem") {}

ScaleMeshSystem::~ScaleMeshSystem() = default;

void ScaleMeshSystem::CreateAction(const std::vector<Value>& list) {
    log_.add("CreateAction " + RequestLog::describe(list));
    // Index 3 is read below, so a list with fewer than four floats is dropped.
    const auto request = EntryFloatsOf(list, 4);
    if (!request) return;
    const int actorId = request->actorId, entryId = request->entryId;
    const std::vector<float>* p = &request->p;
    SceneCharacter* c = BattleUnitRegistry::Instance().GetCharacterUnit(actorId);
    if (!c || !c->actorLoader) return;
    const float speed = c->speed;
    auto& stack = GetOrCreateFromDic(actorId, m_allactorScaleActions);
    if (!stack.empty()) {
        // A recovering top has already had its delta unregistered by RemoveAction, so it can be
        // dropped without another Stop.
        if (stack.back()->BuffHasRemove) stack.pop_back();
        else stack.back()->Pause();
    }
    // At speed 2 a scaling time of 1 becomes 0.5 s.
    auto action = std::make_shared<ScaleAction>(entryId, (*p)[0], (*p)[1] / speed, (*p)[3] / speed, c->actorLoader);
    stack.push_back(action);
    action->Play();
}

void ScaleMeshSystem::RemoveAction(int actorId, int entryId) {
    log_.add("RemoveAction " + std::to_string(actorId) + " " + std::to_string(entryId));
    // An unknown actor id leaves an empty stack behind, which OnUpdate skips.
    auto& stack = GetOrCreateFromDic(actorId, m_allactorScaleActions);
    auto it = std::find_if(stack.begin(), stack.end(), [entryId](const auto& a) { return a->EntryID == entryId; });
    if (it == stack.end()) return;
    auto found = *it;
    // Set before Pause, which then leaves the remaining time of this action alone.
    found->BuffHasRemove = true;
    if (found != stack.back()) {
        auto top = stack.back();
        // The top's tween is halted while the delta below is taken out, then Resume aims it at the
        // new sum.
        top->Pause();
        found->Stop();
        stack.erase(it);
        top->Resume();
        return;
    }
    // Stop must precede DoEnd, or the recovery would tween to a sum that still holds this delta.
    found->Pause();
    found->Stop();
    found->DoEnd();
}

void ScaleMeshSystem::Pause() {
    log_.add("Pause");
    m_OnPause = true;
}

void ScaleMeshSystem::Resume() {
    log_.add("Resume");
    m_OnPause = false;
}

void ScaleMeshSystem::Dispose() {
    log_.add("Dispose");
    for (auto& [actor, stack] : m_allactorScaleActions)
        for (auto& a : stack) a->Stop();
    m_allactorScaleActions.clear();
}

void ScaleMeshSystem::OnUpdate(float dt, float) {
    if (m_OnPause) return;
    for (auto& [actor, stack] : m_allactorScaleActions) {
        if (stack.empty()) continue;
        auto top = stack.back();
        // True comes only from a removed action, so one still in force stays on top however long
        // its scaling has been finished.
        if (!top->OnUpdate(dt)) continue;
        top->Pause();
        stack.pop_back();
    }
}

} // namespace zq
