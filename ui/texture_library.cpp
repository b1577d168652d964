/*
 * Turns a list of textures into a lookup by number, built on the first request and reused while
 * the list keeps the length it was built from. The lookup by id goes through the same map, so it
 * needs no setup call before it.
 */
#include "ui/texture_library.h"

#include "platform/base/log.h"
#include "platform/render/texture_2d.h"

#include <charconv>

namespace zq {

AssetKind TextureLibrary::kindValue() {
    static const AssetKind k = registerAssetKind("TextureLibrary");
    return k;
}

const std::map<int, std::shared_ptr<Texture2D>>& TextureLibrary::DicTextures() {
    // Rebuilt when the list changed size; the content reader fills it once.
    if (builtFrom_ == textures.size()) return dic_;
    dic_.clear();
    for (const auto& t : textures) {
        if (!t) continue;
        int id = 0;
        const char* b = t->name.data();
        const char* e = b + t->name.size();
        auto [end, ec] = std::from_chars(b, e, id);
        // The whole name must parse: "18" gives 18, while "18a" stops before its end and a number
        // too large for int sets ec.
        if (t->name.empty() || ec != std::errc() || end != e) {
            EngineLog::instance().warning("TextureLibrary " + name + ": texture \"" + t->name +
                                          "\" is not named by a number; left out");
            continue;
        }
        if (!dic_.emplace(id, t).second)
            EngineLog::instance().warning("TextureLibrary " + name + ": texture \"" + t->name +
                                          "\" repeats an id; the first is kept");
    }
    // Null entries count too, so skipping them does not force a rebuild on the next call.
    builtFrom_ = textures.size();
    return dic_;
}

std::shared_ptr<Texture2D> TextureLibrary::find(int id) {
    const auto& d = DicTextures();
    auto it = d.find(id);
    return it == d.end() ? nullptr : it->second;
}

} // namespace zq
