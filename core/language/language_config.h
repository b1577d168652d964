#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

// The texts the start-up screens need before any language file can be read,
// built in, in six languages; readers take Text[langIndex()]. The arrays
// ending in "Domestic" have two entries and are read only in the domestic
// edition, whose index is always 0.
class LanguageConfig {
public:
    LanguageConfig() = delete;

    using Six = std::array<const char*, 6>; // zh, en, pt, fr, de, ru
    using Two = std::array<const char*, 2>;

    // From the device's system language on first use (0 Chinese, 1 English,
    // 2 Portuguese, 3 French, 4 German, 5 Russian; others English), then 0 in
    // the domestic edition; the system language is written to the engine log.
    static std::int32_t langIndex();
    static void setLangIndex(std::int32_t index);
    // The index a system language gives, before the edition rule.
    static std::int32_t IndexOfSystemLanguage(std::string_view systemLanguage);
    // Whether this build is the domestic edition (it always is).
    static constexpr bool kDomesticEdition = true;

    static const Six TitleHint, BtnAffirm, ResLoadFail, NetWorkFail, BtnCancel, QuitGame, BtnQuit,
        BtnCheckAnnouncement, MaintenanceTitle, MaintenanceContent, ForceUpdateContent,
        NewVersionCanUpdateContent, BtnGo, BtnUpdate, BtnReconnect, BtnContactService;
    static const Two MaintenanceContentDomestic, ForceUpdateContentDomestic,
        NewVersionCanUpdateContentDomestic;

    // The entry of an array at the current index.
    static std::string Text(const Six& texts);
    static std::string Text(const Two& texts);
};

} // namespace zq
