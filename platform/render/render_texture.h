#pragma once
#include "platform/render/texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zq {

// Colour formats of render targets, by the engine's numbering.
enum class RenderTextureFormat {
    ARGB32 = 0, // 8 bits a channel
    Depth = 1,
    ARGBHalf = 2,
    Default = 7,
    DefaultHDR = 9,
    // Two half-float channels (motion vectors).
    RGHalf = 13,
    R8 = 16,
    // Packed 11-11-10 bit float colour, no alpha.
    RGB111110Float = 22,
};
const char* renderTextureFormatName(RenderTextureFormat f);

// What a render target is made as; two targets of equal descriptions are
// interchangeable, which is what the temporary pool relies on.
struct RenderTextureDescriptor {
    int width = 0;
    int height = 0;
    int depthBufferBits = 0;
    RenderTextureFormat colorFormat = RenderTextureFormat::Default;
    bool useMipMap = false;
    bool autoGenerateMips = true;
    int msaaSamples = 1;
    // Sized by the device's dynamic-resolution factors (ScalableBufferManager).
    bool useDynamicScale = false;
    // Read and written with the sRGB conversion (8-bit colour in linear colour space).
    bool sRGB = false;
    bool operator==(const RenderTextureDescriptor&) const = default;
};

// A texture that cameras and blits draw into. Nothing is drawn: what would
// be drawn into it is in the frame record (RenderPipeline::lastFrame).
class RenderTexture : public Texture {
public:
    static constexpr AssetKind kKind = AssetKind::RenderTexture;
    AssetKind kind() const override { return kKind; }

    RenderTexture() = default;
    explicit RenderTexture(const RenderTextureDescriptor& d) { setDescriptor(d); }

    const RenderTextureDescriptor& descriptor() const { return descriptor_; }
    void setDescriptor(const RenderTextureDescriptor& d) {
        descriptor_ = d;
        width = d.width;
        height = d.height;
    }
    int depth() const { return descriptor_.depthBufferBits; }
    RenderTextureFormat format() const { return descriptor_.colorFormat; }
    // Handed out by the temporary pool (and not yet dropped by it).
    bool isTemporary() const { return temporary_; }

    // Texels are kept only for a target asked to keep them, and only shader
    // passes with a CPU kernel (texel_kernel.h) write them: one 8-bit value a
    // texel, rows from the bottom. Every other draw leaves them as they are.
    void keepTexels() { texels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0); }
    bool keepsTexels() const { return !texels_.empty(); }
    std::vector<std::uint8_t>& texels() { return texels_; }
    const std::vector<std::uint8_t>& texels() const { return texels_; }
    std::uint8_t texel(int x, int y) const {
        return texels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }

    // Tells the device the contents need not be kept; counted.
    void DiscardContents() { ++discards_; }
    int discardCount() const { return discards_; }

    // A target from the engine's temporary pool: a free one of an equal
    // description when there is one, else a new one (RenderTextures::pool).
    static std::shared_ptr<RenderTexture> GetTemporary(const RenderTextureDescriptor& d);
    static std::shared_ptr<RenderTexture>
    GetTemporary(int width, int height, int depthBuffer = 0,
                 RenderTextureFormat format = RenderTextureFormat::Default);
    // Gives a temporary back; one that is not out is ignored with a warning.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);

    // The target drawing goes to outside a camera; null is the screen.
    static std::shared_ptr<RenderTexture> active();
    static void setActive(std::shared_ptr<RenderTexture> rt);

private:
    friend class TemporaryTexturePool;
    RenderTextureDescriptor descriptor_;
    bool temporary_ = false;
    int discards_ = 0;
    std::vector<std::uint8_t> texels_;
};

} // namespace zq
