/*
 * Fits text to its rectangle's height by changing the font size from the text's layout callback.
 * awake() records the starting size, registers ChangeFontLayout on each text it finds and runs it
 * once. Each call changes a text's size at most once, so shrinking by several points takes several
 * callbacks.
 */
#include "ui/widgets/zq_shrink_text.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "ui/widgets/zq_text_components.h"

#include <cmath>

namespace zq {

void ZqShrinkText::awake() {
    text_ = plainTextOf(gameObject());
    rich_ = gameObject().getComponent<RichText>();
    rect_ = gameObject().getComponent<RectTransform>();
    if (Text* t = text_.get()) {
        // The text's own best-fit sizing is turned off so that only the steps below set the size,
        // and overflow keeps lines from being cut while it shrinks.
        t->resizeTextForBestFit = false;
        _MaxFontSize = static_cast<std::int32_t>(t->fontSize);
        t->verticalOverflow = VerticalWrapMode::Overflow;
        lastContent = t->text;
        textCallback_ = t->RegisterDirtyLayoutCallback([this] { ChangeFontLayout(); });
    }
    if (RichText* r = rich_.get()) {
        r->autoSizeTextContainer = false;
        // The fraction is dropped, so a rich text at 24.5 is recorded as 24 and later goes back to
        // 24. With both texts present, the rich text's size replaces the plain one's.
        _MaxFontSize = static_cast<std::int32_t>(std::trunc(r->fontSize));
        r->overflowMode = RichText::OverflowModes::Overflow;
        lastContent = r->text;
        richCallback_ = r->RegisterDirtyLayoutCallback([this] { ChangeFontLayout(); });
    }
    ChangeFontLayout();
}

void ZqShrinkText::ChangeFontLayout() {
    RectTransform* rt = rect_.get();
    rectHeight = rt ? rt->rect().height : 0;
    const float maxSize = static_cast<float>(_MaxFontSize), minSize = static_cast<float>(_MinFontSize);
    if (Text* t = text_.get()) {
        preferredHeight = t->preferredHeight();
        // Example: new text at size 18 with a maximum of 24 and a height of 30 in a rectangle of
        // 40 jumps to 24; if it is too tall there, later calls go to 23, 22 and so on. lastContent
        // is updated only here, so content that arrives too tall still counts as new once it has
        // shrunk to fit.
        if (t->text != lastContent && t->fontSize != maxSize && preferredHeight < rectHeight) {
            lastContent = t->text;
            t->setFontSize(maxSize);
        } else if (preferredHeight > rectHeight && t->fontSize > minSize) {
            t->setFontSize(t->fontSize - 1);
            // With a minimum of 13, the step from 14 to 13 is the last and turns on truncation.
            if (t->fontSize <= minSize) t->verticalOverflow = VerticalWrapMode::Truncate;
        }
    }
    if (RichText* r = rich_.get()) {
        preferredHeight = r->preferredHeight();
        if (r->text != lastContent && r->fontSize != maxSize && preferredHeight < rectHeight) {
            lastContent = r->text;
            r->setFontSize(maxSize);
        } else if (preferredHeight > rectHeight && r->fontSize > minSize) {
            r->setFontSize(r->fontSize - 1.0f);
            if (r->fontSize <= minSize) r->overflowMode = RichText::OverflowModes::Truncate;
        }
    }
}

void ZqShrinkText::onDisable() {
    if (Text* t = text_.get()) t->setFontSize(static_cast<float>(_MaxFontSize));
    if (RichText* r = rich_.get()) r->setFontSize(static_cast<float>(_MaxFontSize));
}

void ZqShrinkText::onDestroy() {
    // The callbacks capture this, so they must not outlast the component.
    if (Text* t = text_.get()) t->UnregisterDirtyLayoutCallback(textCallback_);
    if (RichText* r = rich_.get()) r->UnregisterDirtyLayoutCallback(richCallback_);
}

} // namespace zq
