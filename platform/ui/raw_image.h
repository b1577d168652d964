#pragma once
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

#include <memory>
#include <string>

namespace zq {

// A texture drawn as one quad with a chosen part of it (uvRect).
class RawImage : public Graphic {
public:
    const char* typeName() const override { return "RawImage"; }
    // What it shows (a render target, say); textureName names one from content.
    std::shared_ptr<Texture> texture;
    std::string textureName;
    Vector2 textureSize;
    Rect uvRect{0, 0, 1, 1};
    float preferredWidth() const override { return textureSize.x * uvRect.width; }
    float preferredHeight() const override { return textureSize.y * uvRect.height; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
};

} // namespace zq
