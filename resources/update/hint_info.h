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

    // One hint picked uniformly at random, in the language; nullopt when the
    // list is empty. A language index the picked hint has no text for throws
    // std::out_of_range.
    std::optional<std::string> GetRandomMainHint(std::int32_t languageIndex, Random& random) const;
    std::optional<std::string> GetRandomSubHin(std::int32_t languageIndex, Random& random) const;
};

} // namespace zq
