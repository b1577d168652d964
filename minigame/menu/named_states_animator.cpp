/*
 * Builds a controller with one layer of states that have names but no clips, then attaches it to a
 * new animator.
 */
#include "minigame/menu/named_states_animator.h"

#include "platform/engine/game_object.h"
#include "platform/media/animator.h"

#include <memory>
#include <utility>

namespace zq::minigame {

Animator& addNamedStatesAnimator(GameObject& g, std::initializer_list<const char*> states) {
    auto c = std::make_shared<AnimatorController>();
    c->layers.emplace_back();
    for (const char* name : states) {
        // States keep the order of the list, and the names are copied unchanged for lookup by
        // Play.
        AnimatorControllerState s;
        s.name = name;
        c->layers.back().states.push_back(std::move(s));
    }
    Animator& a = g.addComponent<Animator>();
    a.setController(c);
    return a;
}

} // namespace zq::minigame
