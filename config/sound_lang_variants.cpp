/*
 * Build maps language codes to row ids, and Pick turns such an id into one of the sound's numbered
 * fields, with Res as the fallback for every miss.
 */
#include "config/sound_lang_variants.h"

namespace zq {

SoundLangVariants::Map
SoundLangVariants::Build(const std::vector<std::shared_ptr<Sound2LangCodeCfg>>& rowsInIdOrder) {
    Map map;
    for (const auto& row : rowsInIdOrder) {
        if (!row) continue;
        for (int j = 0, n = row->LangCodeLength(); j < n; ++j)
            if (auto code = row->GetLangCode(j)) map.emplace(std::move(*code), row->Id());
    }
    return map;
}

std::optional<std::string> SoundLangVariants::Pick(const SoundCfg& sound, const Map& variants,
                                                   std::string_view langCode) {
    // Map uses the default string hash, which has no string_view lookup, so a key string is made.
    auto it = variants.find(std::string(langCode));
    if (it != variants.end()) {
        std::optional<std::string> res;
        switch (it->second) {
        case 1:
            res = sound.Res1();
            break;
        case 2:
            res = sound.Res2();
            break;
        case 3:
            res = sound.Res3();
            break;
        case 4:
            res = sound.Res4();
            break;
        // A row id outside 1 to 4, such as 7, leaves res none and so ends at Res.
        default:
            break;
        }
        if (res && !res->empty()) return res;
    }
    return sound.Res();
}

} // namespace zq
