// Any bytes as a language file: the scanner either reads them or throws its
// own error, never reading outside the text.
#include "core/language/zq_language.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        zq::ZqLanguage::LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const zq::LanguageFileError&) {
    }
    if (const auto* customs = zq::ZqLanguage::Customs())
        for (const auto& [key, value] : *customs) (void)zq::ZqLanguage::GetLangCustom(key, true);
    return 0;
}
