/*
 * Exposes the URL download cache to Lua as a class with an instance property and three methods.
 * Each method wraps the script's function in the callback type that selects the matching DownLoad
 * overload.
 */
#include "resources/cache/lua/cache_lua.h"

#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_delegate.h"
#include "resources/cache/zq_cache_mgr.h"

namespace zq {

void registerCacheLua(lua::LuaState& state) {
    using namespace lua;
    using M = ZqCacheMgr;
    ClassBuilder<M>(state, "ZqCacheMgr")
        .staticProperty(
            "instance", [] { return M::Instance(); }, [](M* m) { M::SetInstance(m); })
        .method("DownLoad",
                [](M& m, std::string url, Delegate<void(std::shared_ptr<Texture2D>)> f) {
                    // f is captured by value, since the callback can run after this binding has
                    // returned. The wrapper itself is never empty; with an empty f the download
                    // still runs and the check skips the call.
                    m.DownLoad(url, M::TextureCallback([f](const std::shared_ptr<Texture2D>& t) {
                                   if (f) f(t);
                               }));
                })
        .method("DownLoadSprite",
                [](M& m, std::string url, Delegate<void(std::shared_ptr<Sprite>)> f) {
                    m.DownLoad(url, M::SpriteCallback([f](const std::shared_ptr<Sprite>& s) {
                                   if (f) f(s);
                               }));
                })
        .method("DownLoadClip", [](M& m, std::string url, Delegate<void(std::shared_ptr<AudioClip>)> f) {
            m.DownLoad(url, M::ClipCallback([f](const std::shared_ptr<AudioClip>& c) {
                           if (f) f(c);
                       }));
        });
}

} // namespace zq
