#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace zq {

class RichText;
class Text;

// Grays a plain or rich text: at its start it remembers the text's colour
// (the rich text's when there is one) and sets the gray one at that colour's
// own alpha, so a faded text stays faded; DoDestroy() puts the colour back
// when it had started and removes the component.
class ZqTextFontGray : public Component {
public:
    const char* typeName() const override { return "ZqTextFontGray"; }

    Color _initColor{1, 1, 1, 1};
    bool _isInit = false;
    Color _gray{0.8f, 0.8f, 0.8f, 1};

    void start() override;
    void DoDestroy();
    // Sets the colour on the plain and the rich text, each where present.
    void SetFontColor(Color c);
    bool started() const { return _isInit; }

private:
    Ref<Text> text_;
    Ref<RichText> rich_;
};

} // namespace zq
