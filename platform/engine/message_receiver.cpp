#include "platform/engine/message_receiver.h"

#include "platform/engine/game_object.h"

#include <memory>
#include <vector>

namespace zq {

int sendMessage(GameObject& go, std::string_view method) {
    // A receiver may add or destroy components, its own object too: they are
    // taken first and held until every call has returned.
    std::vector<std::shared_ptr<Component>> receivers;
    for (std::size_t i = 0; i < go.componentCount(); ++i)
        if (auto c = Ref<Component>(&go.componentAt(i)).lock()) receivers.push_back(std::move(c));
    int ran = 0;
    for (const auto& c : receivers) {
        if (c->destroyed()) continue;
        if (auto* r = c->as<IMessageReceiver>(); r && r->onMessage(method)) ++ran;
    }
    return ran;
}

} // namespace zq
