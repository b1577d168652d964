#pragma once
#include "platform/engine/component.h"

#include <functional>
#include <string>

namespace zq::parlo {

// The language-channel chooser: one toggle per language channel under
// "Main/LangPanel", named as the channel's extra information. Submitting
// another language than the current one calls setLanguage and closes; the
// current one, or no toggle on, keeps it open.
class LanguagePanel : public Component {
public:
    const char* typeName() const override { return "LanguagePanel"; }
    std::function<void(const std::string&)> setLanguage;
    std::function<void()> closeHook;

    void start() override;
    void SetSelected(const std::string& toggleName);
    void Submit();
    void SetLanguage(const std::string& toggleName);
    void ClosePanel();
    const std::string& currentToggleName() const { return currentToggleName_; }

private:
    std::string currentToggleName_;
};

} // namespace zq::parlo
