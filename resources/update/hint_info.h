#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq {

class Random;

// The loading hints of one phase: each hint is a list of texts indexed by
// language (LanguageConfig's index).
struct HintInfo {
    std::vector<std::vector<std::string>> MainHint;
    std::vector<std::vector<std::string>> SubHint;

    // One hint of the list picked uniformly at random, in the language;
    // nullopt when the list is empty. A language index the picked hint has
    // no text for gives its first text and a warning (nullopt for a hint
    // without texts).
    static std::optional<std::string> GetRandomHint(const std::vector<std::vector<std::string>>& hintList,
                                                    std::int32_t languageIndex, Random& random);
    // The main hint at index, in the language (the same fallback); an index
    // past the list throws std::out_of_range.
    std::optional<std::string> GetMainHint(std::int32_t languageIndex, std::int32_t index) const;
    std::optional<std::string> GetRandomMainHint(std::int32_t languageIndex, Random& random) const;
    std::optional<std::string> GetRandomSubHin(std::int32_t languageIndex, Random& random) const;

    // What the update chains send as a hint: one picked with the engine's
    // randomness in the current language, or the empty text when the list
    // is empty or has no text in that language.
    std::string MainHintOrEmpty() const;
    std::string SubHintOrEmpty() const;
};

} // namespace zq
