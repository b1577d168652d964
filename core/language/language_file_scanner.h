#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zq {

// A language file that cannot be read, or one whose layout breaks off. The
// entries read before the fault stay loaded.
class LanguageFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The positional scanner of the language file's own layout: a header
// "{Name1 Name2 ... Custom}" naming the sections; each numbered section
// "Name1:" holds entries {id:"text"}, the last (named) section entries
// {"key":"text"} up to the file's last "]". A backslash followed by n is a
// line end; nothing else is escaped. Every slice it takes is checked: a
// malformed text throws LanguageFileError, keeping what was read before.
// Stands alone (no engine) so that it can be fuzzed by itself.
class LanguageFileScanner {
public:
    LanguageFileScanner() = delete;

    using Section = std::unordered_map<std::int32_t, std::string>;
    using Sections = std::map<std::string, Section, std::less<>>;
    using Customs = std::map<std::string, std::string, std::less<>>;
    // Told "<id>, <text>" or "<key>" for each duplicate (the first one stays).
    using Report = std::function<void(const std::string&)>;

    // Empties both tables and fills them from the text.
    static void Scan(std::string_view text, Sections& sections, Customs& customs,
                     const Report& onDuplicate = {});
};

} // namespace zq
