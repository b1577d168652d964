#pragma once
#include <map>
#include <string>

namespace zq::parlo {

// The chat's text lookup over the host's text hook, with the built-in test
// table, and the chat's own keyboard probe.
class ExtendCall {
public:
    // "{0}" as it is; the test table; else the host's text with each '%'
    // turned into the next numbered placeholder ("{0}", "{1}", ...); no text: "".
    static std::string GetLangCustom(const std::string& key, bool needToUppercase = false);
    static void TestInitMultiLanguage();
    static void ClearTestMultiLanguage();
    // The soft keyboard's height in screen pixels, by the device's own
    // measurement (ZqUtil.GetAndroidOrIOSKeyboardHeight), truncated; with
    // includeInput the input dialog's line is added.
    static int GetKeyboardHeight(bool includeInput);
    static std::string PercentToPlaceholders(const std::string& text);
};

} // namespace zq::parlo
