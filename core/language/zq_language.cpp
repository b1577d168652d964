#include "core/language/zq_language.h"

#include "core/debug/zq_debug.h"
#include "core/util/string_utils.h"
#include "resources/codec/utf8_text.h"
#include "resources/files/file_utils.h"

#include <charconv>
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <vector>

namespace zq {

std::string ZqLanguage::langCode = "en";
std::optional<std::map<std::string, ZqLanguage::Section, std::less<>>> ZqLanguage::_dicLangConfig;
std::optional<std::map<std::string, std::string, std::less<>>> ZqLanguage::_dicLangCustom;

namespace {

constexpr auto npos = std::string_view::npos;

[[noreturn]] void malformed(const std::string& what) { throw LanguageFileError("language file: " + what); }

// A decimal 32-bit id with optional blanks around it and an optional sign.
std::optional<std::int32_t> parseId(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int32_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc{} || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// One entry "{" ... ":" ... "}" found from p: the positions of its braces
// and its first colon. Stops (false) when no "{" follows or when the entry
// ends at or past end; throws when the entry is not whole.
struct Entry {
    std::size_t s, c, e;
};

bool nextEntry(std::string_view text, std::size_t p, std::size_t end, Entry& out) {
    std::size_t s = text.find('{', p);
    if (s == npos) return false;
    std::size_t e = text.find('}', s);
    if (e == npos) malformed("an entry without its closing brace at " + std::to_string(s));
    if (e >= end) return false;
    std::size_t c = text.find(':', s);
    if (c == npos || c > e) malformed("an entry without a colon at " + std::to_string(s));
    out = {s, c, e};
    return true;
}

// The text of an entry: from two past the colon to before the closing quote.
std::string_view valueOf(std::string_view text, const Entry& en) {
    if (en.e < en.c + 3) malformed("an entry too short for its quotes at " + std::to_string(en.s));
    return text.substr(en.c + 2, en.e - 1 - (en.c + 2));
}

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
        int n = c < 0x80 ? 0 : c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : 1;
        char32_t cp = n == 0 ? c : (c & (0x3f >> n));
        for (int k = 1; k <= n && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3f);
        out.push_back(cp);
        i += static_cast<std::size_t>(n) + 1;
    }
    return out;
}

char32_t toUpper(char32_t c) {
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (!utf8) return c;
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8));
}

} // namespace

void ZqLanguage::Init(std::string_view newLangCode) {
    langCode = newLangCode.empty() ? std::string("en") : std::string(newLangCode);
    if (_dicLangConfig) _dicLangConfig->clear();
    if (_dicLangCustom) _dicLangCustom->clear();
    const std::string path = "Config/Language_" + langCode + ".json";
    auto bytes = FileUtils::LoadBytesFromFileSync(path);
    if (!bytes) throw LanguageFileError("language file not found: " + path);
    LoadText(FileUtils::TextFromBytes(*bytes));
}

void ZqLanguage::LoadText(std::string_view raw) {
    std::string owned = toValidUtf8(std::string(raw));
    // The file's one escape: a backslash and n is a line end.
    for (std::size_t at = owned.find("\\n"); at != std::string::npos; at = owned.find("\\n", at + 1))
        owned.replace(at, 2, "\n");
    std::string_view text = owned;
    _dicLangConfig.emplace();
    _dicLangCustom.emplace();
    auto& config = *_dicLangConfig;
    auto& custom = *_dicLangCustom;

    std::size_t h0 = text.find('{');
    if (h0 == npos) malformed("no header");
    std::size_t h1 = text.find('}', h0);
    if (h1 == npos) malformed("the header does not end");
    std::vector<std::string_view> names;
    for (std::string_view header = text.substr(h0 + 1, h1 - h0 - 1);;) {
        std::size_t sp = header.find(' ');
        names.push_back(header.substr(0, sp));
        if (sp == npos) break;
        header.remove_prefix(sp + 1);
    }
    std::vector<std::size_t> start(names.size());
    std::size_t cursor = h1 + 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) malformed("an empty section name in the header");
        if (i + 1 < names.size()) config.try_emplace(std::string(names[i])).first->second.reserve(64);
        std::size_t at = text.find(std::string(names[i]) + ":", cursor);
        if (at == npos) malformed("section " + std::string(names[i]) + " not found");
        start[i] = cursor = at;
    }

    for (std::size_t j = 0; j + 1 < names.size(); ++j) {
        Section& section = config[std::string(names[j])];
        const std::size_t end = start[j + 1];
        Entry en;
        for (std::size_t p = start[j]; p < end && nextEntry(text, p, end, en); p = en.e + 1) {
            std::string_view idText = text.substr(en.s + 1, en.c - en.s - 1);
            auto id = parseId(idText);
            if (!id) malformed("a bad id \"" + std::string(idText) + "\" in section " + std::string(names[j]));
            std::string_view value = valueOf(text, en);
            if (!section.try_emplace(*id, value).second)
                ZqDebug::Error("duplication language key: " + std::string(idText) + ", " + std::string(value));
        }
    }

    const std::size_t end = text.rfind(']');
    if (end == npos || end < start.back()) malformed("the named section does not end with ']'");
    Entry en;
    for (std::size_t p = start.back(); p < end && nextEntry(text, p, end, en); p = en.e + 1) {
        if (en.c < en.s + 3) malformed("a key without its quotes at " + std::to_string(en.s));
        std::string_view key = text.substr(en.s + 2, en.c - 1 - (en.s + 2));
        std::string_view value = valueOf(text, en);
        if (!custom.try_emplace(std::string(key), value).second)
            ZqDebug::Error("duplication language key: " + std::string(key));
    }
}

std::optional<std::string> ZqLanguage::GetLang(std::string_view key, std::int32_t id, bool) {
    if (id <= 0 || !_dicLangConfig) return std::string();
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
    std::string out;
    for (char32_t c : codePoints(it->second)) appendUtf8(out, toUpper(c));
    return out;
}

std::string ZqLanguage::GetLangCustomWithSpace(std::string_view key, std::int32_t) { return GetLangCustom(key); }

std::string ZqLanguage::GetStrWithBlankSpace(std::string_view str, std::int32_t spaceCount) {
    auto cps = codePoints(toValidUtf8(std::string(str)));
    std::string out;
    for (std::size_t i = 0; i < cps.size(); ++i) {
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
    if (min > 60) return GetLangCustom("Login_Lineup_MoreThanOneHour");
    return StringUtils::ReplaceOne(GetLangCustom("Login_Lineup_WaitMin"), "%1", std::to_string(min));
}

void ZqLanguage::SetLangCustom(std::string_view key, std::string_view value) {
    if (!_dicLangCustom) throw std::logic_error("ZqLanguage.SetLangCustom: no language file is loaded");
    (*_dicLangCustom)[std::string(key)] = std::string(value);
}

const std::map<std::string, ZqLanguage::Section, std::less<>>* ZqLanguage::Sections() {
    return _dicLangConfig ? &*_dicLangConfig : nullptr;
}

const std::map<std::string, std::string, std::less<>>* ZqLanguage::Customs() {
    return _dicLangCustom ? &*_dicLangCustom : nullptr;
}

} // namespace zq
