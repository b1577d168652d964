#pragma once
#include "config/sound_device_cfgs.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zq {

// Which of a sound's four language variants a language code plays.
class SoundLangVariants {
public:
    using Map = std::unordered_map<std::string, int>;

    SoundLangVariants() = delete;

    // Language code -> variant number, from the Sound2LangCode rows in id
    // order: every code not yet mapped gets the row's Id, so the row with the
    // lower id wins a code that two rows name.
    static Map Build(const std::vector<std::shared_ptr<Sound2LangCodeCfg>>& rowsInIdOrder);

    // The resource to play: Res1..Res4 when the code maps to 1..4 and that
    // field is neither absent nor empty, otherwise Res (none when Res is
    // absent too).
    static std::optional<std::string> Pick(const SoundCfg& sound, const Map& variants,
                                           std::string_view langCode);
};

} // namespace zq
