/*
 * Copies, empties and tests a set of shared handler lists.
 */
#include "core/events/zq_event_callback.h"

#include "resources/pools/zq_object_pool.h"

namespace zq {

std::unique_ptr<ZqEventCallback> ZqEventCallback::Clone() const {
    // Sharing the list pointers is enough for a lasting copy, since lists are replaced and not
    // edited.
    auto copy = ZqFw::ZqObjectPool<ZqEventCallback>::Get();
    copy->handlerNone = handlerNone;
    copy->handlerInt = handlerInt;
    copy->handlerFloat = handlerFloat;
    copy->handlerObject = handlerObject;
    copy->handlerLua = handlerLua;
    return copy;
}

void ZqEventCallback::Clean() {
    handlerNone.reset();
    handlerInt.reset();
    handlerFloat.reset();
    handlerObject.reset();
    handlerLua.reset();
    // A send under way sees the new number and skips the remaining kinds.
    generation_.fetch_add(1, std::memory_order_relaxed);
}

bool ZqEventCallback::IsEmpty() const {
    return !handlerNone && !handlerInt && !handlerFloat && !handlerObject && !handlerLua;
}

} // namespace zq
