/*
 * Gives Lua scripts the texture classes, sprites and temporary render targets. Texture carries the
 * members shared by the texture kinds, and the derived classes add their own to it. Temporary
 * targets are taken and given back through RenderTexture's static functions, and the pool's
 * counters are exposed so that a script can see whether its takes and releases balance.
 */
#include "platform/lua/lua_bind.h"
#include "platform/render/cubemap.h"
#include "platform/render/lua/render_lua_classes.h"
#include "platform/render/render_texture.h"
#include "platform/render/sprite.h"
#include "platform/render/temporary_texture_pool.h"
#include "platform/render/texture_2d.h"

namespace zq {

namespace {

// The sizes a render target may have; anything else is the script's mistake.
constexpr int kMaxSide = 16384;
// Both ends are allowed: 1 and 16384 pass, 0 and 16385 throw. The message names the side and the
// value, and a script can catch the error with pcall.
void checkSide(const char* what, int v) {
    if (v < 1 || v > kMaxSide)
        throw lua::LuaArgError(std::string("RenderTexture.GetTemporary: the ") + what + " " +
                               std::to_string(v) + " is not within 1 to " + std::to_string(kMaxSide));
}

} // namespace

void bindImages(lua::LuaState& state) {
    using namespace lua;
    // Sizes are read-only to scripts; the name can be written and changes the shared texture
    // itself, not a copy.
    ClassBuilder<Texture>(state, "Texture")
        .base<Asset>()
        .property("width", [](Texture& t) { return t.width; })
        .property("height", [](Texture& t) { return t.height; })
        .property(
            "name", [](Texture& t) { return t.name; }, [](Texture& t, const std::string& v) { t.name = v; });
    ClassBuilder<Texture2D>(state, "Texture2D").base<Texture>().info();
    ClassBuilder<Cubemap>(state, "Cubemap").base<Texture>().info();
    ClassBuilder<Sprite>(state, "Sprite").base<Asset>().property("texture", [](Sprite& s) {
        return s.texture;
    });
    ClassBuilder<RenderTexture>(state, "RenderTexture")
        .base<Texture>()
        .staticFunction(
            "GetTemporary",
            [](int width, int height, int depthBuffer) {
                // Both sides are checked before the pool is asked, so a refused call creates no
                // texture and leaves the counters alone. The depth argument is passed on as given,
                // and is 0 when the script leaves it out.
                checkSide("width", width);
                checkSide("height", height);
                return RenderTexture::GetTemporary(width, height, depthBuffer);
            },
            defaults(0))
        .staticFunction("ReleaseTemporary",
                        [](std::shared_ptr<RenderTexture> rt) { RenderTexture::ReleaseTemporary(rt); })
        .staticProperty("temporaryBalance", [] { return TemporaryTexturePool::current().temporaryBalance(); })
        .staticProperty(
            "temporaryCreated",
            [] { return static_cast<double>(TemporaryTexturePool::current().temporaryCreated()); })
        .property("depth", [](RenderTexture& t) { return t.depth(); })
        .property("format", [](RenderTexture& t) { return std::string(renderTextureFormatName(t.format())); })
        .property("isTemporary", [](RenderTexture& t) { return t.isTemporary(); });
}

} // namespace zq
