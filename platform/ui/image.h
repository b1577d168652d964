#pragma once
#include "platform/ui/graphic.h"
#include "platform/render/sprite.h"

namespace zq {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// A sprite drawn in its rectangle: simple (one quad), sliced (nine quads
// keeping the border's pixels), tiled (drawn as simple by the stand-in) or
// filled (horizontal and vertical fills cut the quad at fillAmount from the
// fill origin; radial fills are drawn as the full quad scaled by nothing and
// their amount only kept).
class Image : public Graphic {
public:
    const char* typeName() const override { return "Image"; }
    std::shared_ptr<Sprite> sprite;
    // Drawn in place of sprite while set (a pressed state, a swap by script).
    std::shared_ptr<Sprite> overrideSprite;
    const Sprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
    // Sprite pixels per canvas unit: the active sprite's pixels per unit over
    // the canvas's reference (100 each by default, so 1).
    float pixelsPerUnit() const;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    // 0: from the left (or bottom), 1: from the right (or top).
    int fillOrigin = 0;
    bool fillCenter = true;
    bool preserveAspect = false;

    float preferredWidth() const override {
        const Sprite* s = activeSprite();
        return s ? s->size().x / pixelsPerUnit() : 0;
    }
    float preferredHeight() const override {
        const Sprite* s = activeSprite();
        return s ? s->size().y / pixelsPerUnit() : 0;
    }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    // Only for a plain Image whose quad reads nothing of its sprite (neither
    // sliced nor keeping the sprite's aspect): a derived image may draw more.
    bool SamePopulateInputs(const Rect& rect) override;

private:
    struct MeshInputs {
        Rect rect;
        Color color;
        float fillAmount = 0;
        int fillOrigin = 0;
        ImageType type{};
        FillMethod fillMethod{};
        bool hasRect = false;
    };
    MeshInputs meshInputs_;
};

} // namespace zq
