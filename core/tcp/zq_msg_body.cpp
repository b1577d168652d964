#include "core/tcp/zq_msg_body.h"

#include "resources/pools/zq_object_pool.h"

namespace zq {

std::unique_ptr<ZqMsgBody> ZqMsgBody::Create() {
    auto body = ZqFw::ZqObjectPool<ZqMsgBody>::Get();
    body->Name.clear();
    body->Content.clear();
    return body;
}

void ZqMsgBody::Dispose(std::unique_ptr<ZqMsgBody> body) {
    if (!body) return;
    // The texts go, not only their length: a pooled body must not keep a
    // message the player sent.
    std::string().swap(body->Name);
    std::string().swap(body->Content);
    ZqFw::ZqObjectPool<ZqMsgBody>::Free(std::move(body));
}

} // namespace zq
