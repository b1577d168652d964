#pragma once
#include "core/language/language_file_scanner.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zq {

// The game's texts in the chosen language, from "Config/Language_<code>.json"
// (read through FileUtils, so hot update can replace it), in the layout that
// LanguageFileScanner reads.
class ZqLanguage {
public:
    ZqLanguage() = delete;

    using Section = LanguageFileScanner::Section;

    // The code of the loaded file; the scripts read and write it.
    static std::string langCode;

    // Loads the file of that code ("en" when empty). Throws LanguageFileError
    // when no place has the file (both tables are emptied first) or when it
    // is malformed.
    static void Init(std::string_view newLangCode = {});
    // Reads a language file's text into the tables (they are made anew).
    static void LoadText(std::string_view text);

    // "" when id <= 0 or there is no such section; none when the section
    // lacks the id.
    static std::optional<std::string> GetLang(std::string_view key, std::int32_t id,
                                              bool ignoreWarning = false);
    // "" when missing; upper-cased by Unicode's simple case rules on request.
    static std::string GetLangCustom(std::string_view key, bool needToUppercase = false);
    // The text upper-cased by the same rules.
    static std::string ToUpper(std::string_view text);
    static std::string GetLangCustomWithSpace(std::string_view key, std::int32_t spaceCount);
    // spaceCount blanks between every two neighbouring characters.
    static std::string GetStrWithBlankSpace(std::string_view str, std::int32_t spaceCount);
    static std::string GetLangKeyWithTag(std::string_view key);
    // The login queue's waiting time: under a minute, "%1" minutes, or over an hour.
    static std::string GetServerWaitTime(std::int32_t min);
    // Needs a loaded file: throws std::logic_error before the first Init.
    static void SetLangCustom(std::string_view key, std::string_view value);
    static void InitCustomLang() {}
    static void Destroy() {}

    // For tests and tools: the tables as loaded (none before the first Init).
    static const std::map<std::string, Section, std::less<>>* Sections();
    static const std::map<std::string, std::string, std::less<>>* Customs();

private:
    static std::optional<std::map<std::string, Section, std::less<>>> _dicLangConfig;
    static std::optional<std::map<std::string, std::string, std::less<>>> _dicLangCustom;
};

} // namespace zq
