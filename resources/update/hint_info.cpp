#include "resources/update/hint_info.h"

#include "core/language/language_config.h"
#include "platform/base/random.h"
#include "platform/engine/engine.h"

#include <stdexcept>

namespace zq {

namespace {
std::optional<std::string> pick(const std::vector<std::vector<std::string>>& hints, std::int32_t lang,
                                Random& r) {
    if (hints.empty()) return std::nullopt;
    const auto& hint = hints[static_cast<std::size_t>(r.range(0, static_cast<int>(hints.size())))];
    if (lang < 0 || static_cast<std::size_t>(lang) >= hint.size())
        throw std::out_of_range("HintInfo: no text for language index " + std::to_string(lang));
    return hint[static_cast<std::size_t>(lang)];
}
} // namespace

std::optional<std::string> HintInfo::GetRandomMainHint(std::int32_t languageIndex, Random& random) const {
    return pick(MainHint, languageIndex, random);
}
std::optional<std::string> HintInfo::GetRandomSubHin(std::int32_t languageIndex, Random& random) const {
    return pick(SubHint, languageIndex, random);
}

std::string HintInfo::MainHintOrEmpty() const {
    try {
        return GetRandomMainHint(LanguageConfig::langIndex(), Engine::current().random()).value_or("");
    } catch (const std::exception&) {
        return {};
    }
}

std::string HintInfo::SubHintOrEmpty() const {
    try {
        return GetRandomSubHin(LanguageConfig::langIndex(), Engine::current().random()).value_or("");
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace zq
