#pragma once

namespace zq {

class Material;
class RenderTexture;
class Texture2D;

// Draws leave texels alone, with one documented exception: a mask that the
// game reads back (what is open on the land map) has to be real, so the
// area-mask shader "Unlit/FOW_ID_Select" has a CPU kernel for its two
// passes into a target that keeps texels (RenderTexture::keepTexels):
//   pass 1: every texel becomes the larger of itself and the red channel of
//           the material's "_fogBlendTex" (a Texture2D) sampled at the
//           texel's centre (nearest texel);
//   pass 2: every texel becomes 0 (no area open).
// Returns whether a kernel ran. A pass of any other shader, a target that
// keeps no texels or a missing or empty "_fogBlendTex" changes nothing.
bool runTexelKernel(const Material& material, int pass, RenderTexture& target);

// Whether the mask holds the area: every texel at least the area's red as
// pass 1 samples it. False for a mask that keeps no texels or an area
// without pixels.
bool maskCoversArea(const Texture2D& area, const RenderTexture& mask);

} // namespace zq
