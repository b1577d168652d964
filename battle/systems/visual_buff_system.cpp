/*
 * Keeps a list of buff actions for each character and drives them from request to end. An added
 * action is stored and played; it leaves its list by a removal request or when its own update
 * reports that it is finished, and is stopped on both paths. Calls into an action can come back
 * and change the lists, so they are mostly made on copies or after the list has been changed.
 */
#include "battle/systems/visual_buff_system.h"

#include "battle/systems/base_game_system.h"

namespace zq {

VisualBuffSystem::VisualBuffSystem() : RecordedAgent("VisualBuffSystem") {}

VisualBuffSystem::~VisualBuffSystem() = default;

std::vector<std::shared_ptr<BuffAction>>& VisualBuffSystem::GetActorBuffEntries(int actorId) {
    return BaseGameSystem::GetOrCreateFromDic(actorId, m_allBuffEntry);
}

void VisualBuffSystem::AddBuff(const CreateBattleObjectStruct& obj, const BoneEffectStruct& data,
                               bool highlight) {
    log_.add(std::string("AddBuff") + " id " + std::to_string(obj.Id) + " cfg " + std::to_string(obj.cfgId) +
             " actor " + std::to_string(data.actorId) + " angle " + RequestLog::number(data.localAngleY) +
             " target " + std::to_string(data.targetId) + " highlight " +
             std::string(highlight ? "true" : "false"));
    auto action = std::make_shared<BuffAction>(obj, data, highlight);
    // Stored before it plays, so a request sent from inside Play already finds it.
    GetActorBuffEntries(data.actorId).push_back(action);
    action->Play();
}

void VisualBuffSystem::TriggerBuff(int targetActorId, int entryId) {
    log_.add("TriggerBuff " + std::to_string(targetActorId) + " " + std::to_string(entryId));
    // A copy: the play's own sends may add or remove buffs of the character.
    const auto list = GetActorBuffEntries(targetActorId);
    for (const auto& a : list)
        if (a->entryId == entryId) {
            a->Play();
            return;
        }
}

void VisualBuffSystem::RemoveBuff(int target, int entryId) {
    log_.add("RemoveBuff " + std::to_string(target) + " " + std::to_string(entryId));
    auto& list = GetActorBuffEntries(target);
    // Matches are taken out first and stopped afterwards: a Stop that changes this list cannot
    // upset the iterator, and the shared pointers keep the actions alive until then.
    std::vector<std::shared_ptr<BuffAction>> removed;
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->entryId == entryId) {
            removed.push_back(*it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& a : removed) a->Stop();
}

void VisualBuffSystem::OnUpdate(float dt, float) {
    for (auto& [actor, list] : m_allBuffEntry) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i]->OnUpdate(dt)) continue;
            // Holds the action past the erase, which may drop the last other reference, so that
            // Stop can still run on it.
            auto done = list[i];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            // The next action has moved into slot i. At i = 0 the unsigned index wraps round and
            // the loop's ++i brings it back to 0.
            --i;
            done->Stop();
        }
    }
}

} // namespace zq
