/*
 * Turns the text of a language file into two tables by searching for braces, colons and brackets,
 * not by parsing JSON. Scan() first makes a cleaned copy, splits the header into section names and
 * locates each section, then walks the entries with nextEntry() and cuts out their texts with
 * valueOf(). The slices are views into that copy until a table stores them as strings. Faults go
 * through malformed(), which throws and leaves the tables as filled so far.
 */
#include "core/language/language_file_scanner.h"

#include "resources/codec/utf8_text.h"

#include <charconv>
#include <optional>
#include <vector>

namespace zq {

namespace {

constexpr auto npos = std::string_view::npos;

[[noreturn]] void malformed(const std::string& what) { throw LanguageFileError("language file: " + what); }

// A decimal 32-bit id with optional blanks around it and an optional sign.
std::optional<std::int32_t> parseId(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so the plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int32_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must use up the whole slice: "12x" stops early and 99999999999 is out of range,
    // and both give no id.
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
    // The first closing brace ends the entry, even inside the quotes, so a text cannot contain
    // one.
    std::size_t e = text.find('}', s);
    if (e == npos) malformed("an entry without its closing brace at " + std::to_string(s));
    if (e >= end) return false;
    std::size_t c = text.find(':', s);
    // The search for the colon does not stop at the brace. In {1"a"} it finds one belonging to
    // later text, which the comparison with e rejects.
    if (c == npos || c > e) malformed("an entry without a colon at " + std::to_string(s));
    out = {s, c, e};
    return true;
}

// The text of an entry: from two past the colon to before the closing quote.
std::string_view valueOf(std::string_view text, const Entry& en) {
    // In {1:"a"} the colon is at 2 and the brace at 6, so the text starts at 4 with length 1. An
    // empty text {1:""} just passes with length 0; {1:} would make the unsigned length wrap
    // around. The characters in the quote positions are skipped, not compared.
    if (en.e < en.c + 3) malformed("an entry too short for its quotes at " + std::to_string(en.s));
    return text.substr(en.c + 2, en.e - 1 - (en.c + 2));
}

} // namespace

void LanguageFileScanner::Scan(std::string_view raw, Sections& config, Customs& custom,
                               const Report& onDuplicate) {
    const std::string valid = toValidUtf8(std::string(raw));
    // The file's one escape: a backslash and n is a line end (one pass).
    std::string owned;
    owned.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        // Two backslashes and an n become one backslash and a line end, as the first backslash is
        // copied alone. The bounds test covers a backslash as the last byte.
        if (valid[i] == '\\' && i + 1 < valid.size() && valid[i + 1] == 'n') {
            owned += '\n';
            ++i;
        } else {
            owned += valid[i];
        }
    }
    std::string_view text = owned;
    // Cleared before the header is looked at, so even a file without a header leaves no old
    // entries behind.
    config.clear();
    custom.clear();

    std::size_t h0 = text.find('{');
    if (h0 == npos) malformed("no header");
    std::size_t h1 = text.find('}', h0);
    if (h1 == npos) malformed("the header does not end");
    std::vector<std::string_view> names;
    for (std::string_view header = text.substr(h0 + 1, h1 - h0 - 1);;) {
        std::size_t sp = header.find(' ');
        // Two spaces in a row give an empty name, as does the header {}; the loop below rejects
        // both. At least one name is pushed, which start.back() relies on.
        names.push_back(header.substr(0, sp));
        if (sp == npos) break;
        header.remove_prefix(sp + 1);
    }
    std::vector<std::size_t> start(names.size());
    std::size_t cursor = h1 + 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) malformed("an empty section name in the header");
        if (i + 1 < names.size()) config.try_emplace(std::string(names[i])).first->second.reserve(64);
        // Each search starts where the previous section was found, so sections must stand in the
        // file in header order. The last name gets no table in config, because its entries go to
        // custom.
        std::size_t at = text.find(std::string(names[i]) + ":", cursor);
        if (at == npos) malformed("section " + std::string(names[i]) + " not found");
        start[i] = cursor = at;
    }

    for (std::size_t j = 0; j + 1 < names.size(); ++j) {
        auto& section = config[std::string(names[j])];
        const std::size_t end = start[j + 1];
        Entry en;
        for (std::size_t p = start[j]; p < end && nextEntry(text, p, end, en); p = en.e + 1) {
            std::string_view idText = text.substr(en.s + 1, en.c - en.s - 1);
            auto id = parseId(idText);
            if (!id)
                malformed("a bad id \"" + std::string(idText) + "\" in section " + std::string(names[j]));
            std::string_view value = valueOf(text, en);
            if (!section.try_emplace(*id, value).second)
                if (onDuplicate) onDuplicate(std::string(idText) + ", " + std::string(value));
        }
    }

    // The last bracket of the whole file counts. If it belongs to an earlier section, it lies
    // before start.back() and the file is rejected.
    const std::size_t end = text.rfind(']');
    if (end == npos || end < start.back()) malformed("the named section does not end with ']'");
    Entry en;
    for (std::size_t p = start.back(); p < end && nextEntry(text, p, end, en); p = en.e + 1) {
        // In {"k":"v"} the colon is at 4, so the key starts at 2 with length 1. The check keeps
        // that length from going below zero for {:"v"}.
        if (en.c < en.s + 3) malformed("a key without its quotes at " + std::to_string(en.s));
        std::string_view key = text.substr(en.s + 2, en.c - 1 - (en.s + 2));
        std::string_view value = valueOf(text, en);
        if (!custom.try_emplace(std::string(key), value).second)
            if (onDuplicate) onDuplicate(std::string(key));
    }
}

} // namespace zq
