#pragma once
#include "platform/engine/component.h"

#include <string>

namespace zq::parlo {

// A label that shows the text of a key: on start, every text label on its
// object (plain and rich) shows the key's text; nothing without a key.
class MultiLanguage : public Component {
public:
    const char* typeName() const override { return "MultiLanguage"; }
    std::string LanguageKey;
    bool NeedUppercase = false;
    void start() override;
};

} // namespace zq::parlo
