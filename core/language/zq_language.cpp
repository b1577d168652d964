/*
 * Keeps the game's texts in two static tables, one of sections with numbered entries and one of
 * custom keys, and answers lookups from them. Init picks the language and reads its file; LoadText
 * makes both tables anew and has LanguageFileScanner fill them. Lookups made before a load give
 * empty text, while SetLangCustom throws then. Upper-casing and spacing work on code points, so
 * they decode the UTF-8, treat each character and encode it again.
 */
#include "core/language/zq_language.h"

#include "core/language/language_file_scanner.h"

#include "core/debug/zq_debug.h"
#include "core/util/string_utils.h"
#include "resources/codec/utf8_text.h"
#include "resources/files/file_utils.h"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <vector>

namespace zq {

std::string ZqLanguage::langCode = "en";
std::optional<std::map<std::string, ZqLanguage::Section, std::less<>>> ZqLanguage::_dicLangConfig;
std::optional<std::map<std::string, std::string, std::less<>>> ZqLanguage::_dicLangCustom;

namespace {

// Picks the sequence length from the size of the code point, then puts six bits into each byte
// after the first. U+00E9 takes the two-byte branch: 0xc0 | 3 gives 0xc3, and 0x80 | 0x29 gives
// 0xa9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// Code points of valid UTF-8.
std::vector<char32_t> codePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n is the number of bytes that follow the lead byte. The mask 0x3f >> n strips the length
        // marker from the lead: for 0xe4, n is 2 and the mask 0x0f leaves 4.
        int n = c < 0x80 ? 0 : c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : 1;
        char32_t cp = n == 0 ? c : (c & (0x3f >> n));
        // The bound keeps a sequence cut off at the end of the text from reading past the view.
        for (int k = 1; k <= n && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3f);
        out.push_back(cp);
        i += static_cast<std::size_t>(n) + 1;
    }
    return out;
}

char32_t toUpper(char32_t c) {
    // Made once and kept for the whole process. It is null where the system has no C.UTF-8 locale;
    // characters beyond ASCII then stay as they are.
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (!utf8) return c;
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8));
}

} // namespace

void ZqLanguage::Init(std::string_view newLangCode) {
    langCode = newLangCode.empty() ? std::string("en") : std::string(newLangCode);
    // Cleared, not reset: after a failed reload the tables still exist but are empty, so lookups
    // find nothing of the old language. langCode already holds the new code by then.
    if (_dicLangConfig) _dicLangConfig->clear();
    if (_dicLangCustom) _dicLangCustom->clear();
    const std::string path = "Config/Language_" + langCode + ".json";
    auto bytes = FileUtils::LoadBytesFromFileSync(path);
    if (!bytes) throw LanguageFileError("language file not found: " + path);
    LoadText(FileUtils::TextFromBytes(*bytes));
}

void ZqLanguage::LoadText(std::string_view raw) {
    _dicLangConfig.emplace();
    _dicLangCustom.emplace();
    // A repeated key is reported to the log and does not by itself end the load.
    LanguageFileScanner::Scan(raw, *_dicLangConfig, *_dicLangCustom, [](const std::string& duplicate) {
        ZqDebug::Error("duplication language key: " + duplicate);
    });
}

std::optional<std::string> ZqLanguage::GetLang(std::string_view key, std::int32_t id, bool) {
    if (id <= 0 || !_dicLangConfig) return std::string();
    // The map's std::less<> compares a string_view directly, so the lookup builds no temporary
    // string.
    auto s = _dicLangConfig->find(key);
    if (s == _dicLangConfig->end()) return std::string();
    auto it = s->second.find(id);
    if (it == s->second.end()) return std::nullopt;
    return it->second;
}

std::string ZqLanguage::GetLangCustom(std::string_view key, bool needToUppercase) {
    if (!_dicLangCustom) return {};
    auto it = _dicLangCustom->find(key);
    if (it == _dicLangCustom->end()) return {};
    if (!needToUppercase) return it->second;
    return ToUpper(it->second);
}

std::string ZqLanguage::ToUpper(std::string_view text) {
    std::string out;
    for (char32_t c : codePoints(text)) appendUtf8(out, toUpper(c));
    return out;
}

std::string ZqLanguage::GetLangCustomWithSpace(std::string_view key, std::int32_t) {
    return GetLangCustom(key);
}

std::string ZqLanguage::GetStrWithBlankSpace(std::string_view str, std::int32_t spaceCount) {
    // codePoints expects valid UTF-8, so the input is repaired before it is split.
    auto cps = codePoints(toValidUtf8(std::string(str)));
    std::string out;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        // The blanks go before each character but the first, so none trail: "abc" with 2 gives "a
        // b  c". A count of zero or less leaves the characters unspaced.
        if (i > 0 && spaceCount > 0) out.append(static_cast<std::size_t>(spaceCount), ' ');
        appendUtf8(out, cps[i]);
    }
    return out;
}

std::string ZqLanguage::GetLangKeyWithTag(std::string_view key) {
    return "[key]" + std::string(key) + "[/key]";
}

std::string ZqLanguage::GetServerWaitTime(std::int32_t min) {
    if (min <= 0) return GetLangCustom("Login_Lineup_LessThanOneMin");
    // Exactly 60 still counts as minutes; the hour text starts at 61.
    if (min > 60) return GetLangCustom("Login_Lineup_MoreThanOneHour");
    return StringUtils::ReplaceOne(GetLangCustom("Login_Lineup_WaitMin"), "%1", std::to_string(min));
}

void ZqLanguage::SetLangCustom(std::string_view key, std::string_view value) {
    if (!_dicLangCustom) throw std::logic_error("ZqLanguage.SetLangCustom: no language file is loaded");
    (*_dicLangCustom)[std::string(key)] = std::string(value);
}

const std::map<std::string, ZqLanguage::Section, std::less<>>* ZqLanguage::Sections() {
    // The pointer leads into the static table, so entries reached through it do not outlive the
    // next Init or LoadText.
    return _dicLangConfig ? &*_dicLangConfig : nullptr;
}

const std::map<std::string, std::string, std::less<>>* ZqLanguage::Customs() {
    return _dicLangCustom ? &*_dicLangCustom : nullptr;
}

} // namespace zq
