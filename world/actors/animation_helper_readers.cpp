/*
 * Teaches the content loader to build the animation helpers from JSON. Component readers go into
 * the registry passed in and write onto a game object, while state behaviours go into the shared
 * media registry as factories that return a new object for each entry.
 */
#include "world/actors/animation_helper_readers.h"

#include "platform/content/template_fields.h"
#include "platform/media/templates/media_content_types.h"
#include "world/actors/zq_actor_fly.h"
#include "world/actors/zq_anim_behaviour.h"
#include "world/actors/zq_animator_reset_speed.h"
#include "world/actors/zq_as_clear_trigger.h"
#include "world/actors/zq_fsm_clear_signal.h"

#include <string>

namespace zq {

using nlohmann::json;
using namespace content::fields;

namespace {

std::shared_ptr<StateMachineBehaviour> clearTrigger(const json& e) {
    auto b = std::make_shared<ZqASClearTrigger>();
    if (auto* v = field(e, "ClearTrigger")) {
        // A missing ClearTrigger leaves the list empty. Anything but a list, or one element that
        // is not a string, throws before the behaviour is returned, so a half-read list does not
        // reach a controller state.
        if (!v->is_array()) throw Bad("ClearTrigger is not a list of trigger names");
        for (const json& n : *v) {
            if (!n.is_string()) throw Bad("ClearTrigger is not a list of trigger names");
            b->ClearTrigger.push_back(n.get<std::string>());
        }
    }
    return b;
}

std::shared_ptr<StateMachineBehaviour> clearSignal(const json& e) {
    auto b = std::make_shared<ZqFSMClearSignal>();
    readString(e, "triggerName", b->triggerName);
    readFloat(e, "duration", b->duration);
    return b;
}

} // namespace

void registerAnimationHelperContent(content::TemplateComponentReaders& readers) {
    readers.add("ZqAnimBehaviour", [](GameObject& go, const json& e) {
        readFloat(e, "speed", ensure<ZqAnimBehaviour>(go).speed);
    });
    readers.add("ZqActorFly", [](GameObject& go, const json& e) {
        auto& f = ensure<ZqActorFly>(go);
        readFloat(e, "FlyHeight", f.FlyHeight);
        readFloat(e, "FlyRangeX", f.FlyRangeX);
        readFloat(e, "Speed", f.Speed);
    });
    // This registry is a singleton, so these three registrations outlast the readers argument and
    // do not depend on it.
    auto& types = MediaContentTypes::Instance();
    types.addBehaviour("ZqASClearTrigger", clearTrigger);
    types.addBehaviour("ZqFSMClearSignal", clearSignal);
    types.addBehaviour("ZqAnimatorResetSpeed", [](const json&) -> std::shared_ptr<StateMachineBehaviour> {
        return std::make_shared<ZqAnimatorResetSpeed>();
    });
}

} // namespace zq
