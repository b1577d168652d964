/*
 * Holds the link between a unit and its scene object and turns animation records into calls of the
 * virtual animation methods. attach sets both references together and Destroy clears both, so the
 * object itself is left alone and the checks on gameObject_ decide whether a unit still has one.
 */
#include "battle/units/scene_unit.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

#include <stdexcept>

namespace zq {

bool SceneUnit::active() const {
    auto* g = gameObject_.get();
    return g && g->activeSelf();
}

void SceneUnit::setActive(bool on) {
    if (auto* g = gameObject_.get()) g->setActive(on);
}

bool SceneUnit::isValid() const {
    auto* g = gameObject_.get();
    return g && !g->destroyed();
}

void SceneUnit::Destroy(float) {
    gameObject_ = nullptr;
    transform_ = nullptr;
}

void SceneUnit::attach(GameObject* object) {
    gameObject_ = object;
    transform_ = object ? &object->transform() : nullptr;
}

void SceneUnit::UpdateObjectType(const UpdateBattleObjectStruct& record, const Value& data) {
    if (record.Type == UpdateObjectEnumType::Animation) applyAnimation(record, data);
}

void SceneUnit::applyAnimation(const UpdateBattleObjectStruct& record, const Value& data) {
    switch (record.state) {
    case UpdateObjectStateType::Runing: {
        auto anim = data.unbox<AnimationStruct>();
        // Nil data is accepted and plays an empty name with exit time 0; only a value of another
        // kind throws.
        if (!anim && !data.isNull()) throw std::invalid_argument("an animation update needs an AnimationStruct");
        PlayAnimation(anim ? anim->aniName : std::string(), anim ? anim->exitTime : 0.0f);
        break;
    }
    case UpdateObjectStateType::Pause: PauseAnimation(); break;
    case UpdateObjectStateType::Resume: ResumeAnimation(); break;
    case UpdateObjectStateType::End: break;
    }
}

} // namespace zq
