/*
 * Picks the hint text for the loading screen. A hint is chosen from a list, by index or at random,
 * and one shared helper then finds its text for the language. The random pickers all go through
 * GetRandomHint; the two OrEmpty methods call them with the engine's language and randomness, and
 * turn a missing hint or a std::exception into an empty text. The stored lists are read and not
 * changed.
 */
#include "resources/update/hint_info.h"

#include "core/language/language_config.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/engine.h"

#include <stdexcept>

namespace zq {

namespace {
// The range is tested first, so a hint {"a", "b"} gives "b" for index 1 and falls back to "a" for
// 2 or -1.
std::optional<std::string> inLanguage(const std::vector<std::string>& hint, std::int32_t lang) {
    if (lang >= 0 && static_cast<std::size_t>(lang) < hint.size()) return hint[static_cast<std::size_t>(lang)];
    if (hint.empty()) return std::nullopt;
    // A table one language short should still show a hint, not end the loading screen.
    EngineLog::instance().warning("HintInfo: no text for language index " + std::to_string(lang) +
                                  "; the first text is shown");
    return hint.front();
}
} // namespace

std::optional<std::string> HintInfo::GetRandomHint(const std::vector<std::vector<std::string>>& hintList,
                                                   std::int32_t languageIndex, Random& random) {
    if (hintList.empty()) return std::nullopt;
    // k is used unchecked below, so this relies on range leaving out its upper bound: with three
    // hints, k must be 0, 1 or 2.
    const auto k = static_cast<std::size_t>(random.range(0, static_cast<int>(hintList.size())));
    return inLanguage(hintList[k], languageIndex);
}

std::optional<std::string> HintInfo::GetMainHint(std::int32_t languageIndex, std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= MainHint.size())
        throw std::out_of_range("HintInfo: no main hint " + std::to_string(index));
    return inLanguage(MainHint[static_cast<std::size_t>(index)], languageIndex);
}

std::optional<std::string> HintInfo::GetRandomMainHint(std::int32_t languageIndex, Random& random) const {
    return GetRandomHint(MainHint, languageIndex, random);
}
std::optional<std::string> HintInfo::GetRandomSubHin(std::int32_t languageIndex, Random& random) const {
    return GetRandomHint(SubHint, languageIndex, random);
}

std::string HintInfo::MainHintOrEmpty() const {
    // The language and engine lookups sit inside the try too, so a std::exception from them also
    // ends as an empty text.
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
