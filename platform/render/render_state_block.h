#pragma once

namespace zq {

enum class CompareFunction { Disabled = 0, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class StencilOp { Keep = 0, Zero, Replace, IncrementSaturate, DecrementSaturate, Invert, IncrementWrap, DecrementWrap };

// The depth and stencil state a draw of renderers sets in place of its
// shaders' own; each part only while its flag is set.
struct RenderStateBlock {
    bool overrideDepth = false;
    bool depthWrite = true;
    CompareFunction depthCompare = CompareFunction::LessEqual;
    bool overrideStencil = false;
    int stencilReference = 0;
    CompareFunction stencilCompare = CompareFunction::Always;
    StencilOp passOperation = StencilOp::Keep;
    StencilOp failOperation = StencilOp::Keep;
    StencilOp zFailOperation = StencilOp::Keep;
};

} // namespace zq
