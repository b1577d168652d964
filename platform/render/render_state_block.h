#pragma once

namespace zq {

enum class CompareFunction { Disabled = 0, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class StencilOp { Keep = 0, Zero, Replace, IncrementSaturate, DecrementSaturate, Invert, IncrementWrap, DecrementWrap };

// The stencil test a draw sets in place of its shaders' own while
// overrideStencilState is set.
struct StencilStateData {
    bool overrideStencilState = false;
    int stencilReference = 0;
    CompareFunction stencilCompareFunction = CompareFunction::Always;
    StencilOp passOperation = StencilOp::Keep;
    StencilOp failOperation = StencilOp::Keep;
    StencilOp zFailOperation = StencilOp::Keep;
    bool operator==(const StencilStateData&) const = default;
};

// The depth and stencil state a draw of renderers sets in place of its
// shaders' own; each part only while its flag is set.
struct RenderStateBlock {
    bool overrideDepth = false;
    bool depthWrite = true;
    CompareFunction depthCompare = CompareFunction::LessEqual;
    StencilStateData stencil;
    bool operator==(const RenderStateBlock&) const = default;
};

} // namespace zq
