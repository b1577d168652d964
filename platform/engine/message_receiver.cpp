#include "platform/engine/message_receiver.h"

#include "platform/engine/game_object.h"

#include <vector>

namespace zq {

int sendMessage(GameObject& go, std::string_view method) {
    // A receiver may add or destroy components: they are taken first.
    std::vector<Ref<Component>> receivers;
    for (std::size_t i = 0; i < go.componentCount(); ++i) receivers.emplace_back(&go.componentAt(i));
    int ran = 0;
    for (const Ref<Component>& c : receivers) {
        Component* live = c.get();
        if (!live || live->destroyed()) continue;
        if (auto* r = live->as<IMessageReceiver>(); r && r->onMessage(method)) ++ran;
    }
    return ran;
}

} // namespace zq
