#pragma once
#include "platform/engine/color.h"
#include "platform/engine/math.h"
#include "platform/render/volume_component.h"

#include <memory>

// The render pipeline's own post-processing effects, as volume profiles hold
// them. Their values are kept for whoever reads them; nothing is drawn.

namespace zq {

class Texture;

class Bloom : public VolumeComponent {
public:
    const char* typeName() const override { return "Bloom"; }
    float intensity = 0;
    float threshold = 0.9f;
};

class Vignette : public VolumeComponent {
public:
    const char* typeName() const override { return "Vignette"; }
    float intensity = 0;
    Color color{0, 0, 0, 1};
    Vector2 center{0.5f, 0.5f};
    float smoothness = 0.2f;
};

class MotionBlur : public VolumeComponent {
public:
    const char* typeName() const override { return "MotionBlur"; }
    float intensity = 0;
};

class Tonemapping : public VolumeComponent {
public:
    const char* typeName() const override { return "Tonemapping"; }
    enum class Mode { None, Neutral, ACES };
    Mode mode = Mode::None;
};

class ColorAdjustments : public VolumeComponent {
public:
    const char* typeName() const override { return "ColorAdjustments"; }
    float postExposure = 0;
    float contrast = 0;
    float saturation = 0;
    Color colorFilter{1, 1, 1, 1};
    float hueShift = 0;
};

class ColorLookup : public VolumeComponent {
public:
    const char* typeName() const override { return "ColorLookup"; }
    float contribution = 1;
    std::shared_ptr<Texture> texture;
};

class DepthOfField : public VolumeComponent {
public:
    const char* typeName() const override { return "DepthOfField"; }
    enum class Mode { Off, Gaussian, Bokeh };
    Mode mode = Mode::Off;
};

} // namespace zq
