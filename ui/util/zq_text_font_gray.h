#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"

namespace zq {

// Grays a plain or rich text: at its start it remembers the text's colour and
// sets the gray one (same alpha); DoDestroy() puts the colour back when it
// had started and removes the component.
class ZqTextFontGray : public Component {
public:
    const char* typeName() const override { return "ZqTextFontGray"; }
    static constexpr Color kGray{0.5f, 0.5f, 0.5f, 1};

    void start() override;
    void DoDestroy();
    bool started() const { return started_; }

private:
    Color remembered_;
    bool started_ = false;
};

} // namespace zq
