/*
 * Exposes the HTTP service to Lua by describing the callback type, the response record, the
 * message type constants and the manager to the binding layer. A script gets the manager from its
 * instance property, sends a request with a number of its choice and receives that number back in
 * the response given to its callback.
 */
#include "core/http/lua/http_lua.h"

#include "core/http/zq_http_mgr.h"
#include "core/http/zq_msg_type.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_delegate.h"

namespace zq {

void registerHttpLua(lua::LuaState& state) {
    using namespace lua;
    // Scripts may pass a bare function, HttpRspDelegate(f) or nil where a callback is expected.
    bindDelegateType<void(const ZqHttpResponse&)>(state, "HttpRspDelegate");

    using R = ZqHttpResponse;
    // Each read of bytes copies the whole buffer into a new string, so a script that needs it
    // repeatedly should keep it in a local.
    ClassBuilder<R>(state, "ZqHttpResponse")
        .constructor<>()
        .field<&R::msgType>("msgType")
        .field<&R::isSuccess>("isSuccess")
        .field<&R::content>("content")
        .field<&R::texture>("texture")
        // A byte array reads as a Lua string (binary-safe), not a table of numbers.
        .property(
            "bytes", [](R& r) { return std::string(r.bytes.begin(), r.bytes.end()); },
            [](R& r, std::string_view b) { r.bytes.assign(b.begin(), b.end()); });

    ClassBuilder<ZqMsgType>(state, "ZqMsgType")
        .constant("HTTP_DOWNLOAD_TEXTURE", ZqMsgType::HTTP_DOWNLOAD_TEXTURE)
        .constant("HTTP_UPLOAD_TEXTURE", ZqMsgType::HTTP_UPLOAD_TEXTURE)
        .constant("HTTP_UPLOAD_VOICE", ZqMsgType::HTTP_UPLOAD_VOICE);

    using M = ZqHttpMgr;
    // The instance is writable: an assignment from a script also changes what C++ gets from
    // Instance().
    ClassBuilder<M>(state, "ZqHttpMgr")
        .staticProperty(
            "instance", [] { return M::Instance(); }, [](M* m) { M::SetInstance(m); })
        .method("SendHttpRequestGetText",
                [](M& m, std::int32_t type, std::string url, HttpRspDelegate cb) {
                    // The arguments arrive by value and are moved on, since the request goes on
                    // after the Lua call has returned.
                    m.SendHttpRequestGetText(type, std::move(url), std::move(cb));
                })
        .method("SendHttpRequestGetTexture",
                [](M& m, std::int32_t type, std::string url, HttpRspDelegate cb) {
                    m.SendHttpRequestGetTexture(type, std::move(url), std::move(cb));
                })
        .method("SendHttpRequestGetBytes",
                [](M& m, std::int32_t type, std::string url, HttpRspDelegate cb) {
                    m.SendHttpRequestGetBytes(type, std::move(url), std::move(cb));
                })
        .method("SendHttpRequestPost",
                [](M& m, std::int32_t type, std::string url, std::string postData, HttpRspDelegate cb) {
                    m.SendHttpRequestPost(type, std::move(url), std::move(postData), std::move(cb));
                });
}

} // namespace zq
