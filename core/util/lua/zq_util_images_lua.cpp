#include "core/util/lua/zq_util_families.h"

#include <string>

namespace zq {

namespace {

using BytesFn = Delegate<void(std::string)>;

// The file's bytes reach the script as a Lua string, as every byte buffer does.
ZqUtil::PhotoBytesCallback toScript(BytesFn f) {
    if (!f) return nullptr;
    return [f](const std::vector<std::uint8_t>& bytes) { f(std::string(bytes.begin(), bytes.end())); };
}

} // namespace

void bindZqUtilImages(lua::LuaState&, ZqUtilBuilder& b) {
    b.staticFunction("GetTexutreDataFromMobileGallery", [](BytesFn f) {
         ZqUtil::GetTexutreDataFromMobileGallery(toScript(f));
     }).staticFunction("GetTextureDataFromMobileCamera", [](BytesFn f) {
        ZqUtil::GetTextureDataFromMobileCamera(toScript(f));
    });
}

} // namespace zq
