#pragma once
#include "platform/engine/component.h"

#include <string>

namespace zq {

class RichText;
class Text;
class Transform;

// A static text in the player's language: fixedLangKey is a custom-language
// key, or a text with keys in square brackets ("[GO] / [BACK]"). The text
// is written when the language changes or a script asks; until then it
// keeps what the template says.
class ZqUIExtend : public Component {
public:
    const char* typeName() const override { return "ZqUIExtend"; }

    ZqUIExtend() = default;
    // A copy registers for itself at its own start.
    ZqUIExtend(const ZqUIExtend& o) : Component(o), fixedLangKey(o.fixedLangKey), needToUppercase(o.needToUppercase) {}

    std::string fixedLangKey;
    bool needToUppercase = false;

    void start() override;
    void onDestroy() override;
    // The object's plain text, else its rich text, gets the resolved text;
    // with neither, an error line names the object.
    void ChangeSelfText();

    // The resolved text of the ZqUIExtend on the transform; empty without one.
    static std::string GetLang(Transform* transText);
    static void SetText(Text* txt);
    static void SetTMP(RichText* tmpText);

private:
    bool registered_ = false;
};

} // namespace zq
