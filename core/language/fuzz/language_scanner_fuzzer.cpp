// Any bytes as a language file: the scanner either reads them or throws its
// own error, never reading outside the text.
#include "core/language/language_file_scanner.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zq::LanguageFileScanner::Sections sections;
    zq::LanguageFileScanner::Customs customs;
    std::size_t duplicates = 0;
    try {
        zq::LanguageFileScanner::Scan(std::string_view(reinterpret_cast<const char*>(data), size), sections,
                                      customs, [&](const std::string&) { ++duplicates; });
    } catch (const zq::LanguageFileError&) {
    }
    // Every text read lies inside the input (after the line-end escape).
    std::size_t total = 0;
    for (const auto& [name, section] : sections)
        for (const auto& [id, text] : section) total += text.size();
    for (const auto& [key, text] : customs) total += key.size() + text.size();
    if (total > size * 3 + 16) __builtin_trap();
    return 0;
}
