#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <string>

namespace zq {

class InputField;

// Keeps typed spaces from breaking a line: every space of its field's text
// becomes a no-break space as it is typed, the caret staying where it was.
class ZqInputFieldFixSpace : public Component {
public:
    const char* typeName() const override { return "ZqInputFieldFixSpace"; }
    // U+00A0 in UTF-8.
    static constexpr const char* no_breaking_space = "\xC2\xA0";

    void start() override;
    void FixSpace(const std::string& inputstr);

    Ref<InputField> inputField;
};

} // namespace zq
