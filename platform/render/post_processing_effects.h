#pragma once
#include "platform/engine/color.h"
#include "platform/engine/math.h"
#include "platform/render/volume_component.h"

#include <memory>

// The render pipeline's own post-processing effects, as volume profiles hold
// them. Their values are kept for whoever reads them; nothing is drawn.
// Profiles keep plain values, so in the volume stack's blend (Override) each
// value counts as set: numbers move toward the other's by the weight, the
// rest switch once it weighs anything.

namespace zq {

class Texture;

namespace volume_blend {
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
} // namespace volume_blend

class Bloom : public VolumeComponent {
public:
    const char* typeName() const override { return "Bloom"; }
    float intensity = 0;
    float threshold = 0.9f;
    bool IsActive() const { return active && intensity > 0; }
    void Override(const Bloom& from, float t) {
        intensity = volume_blend::lerp(intensity, from.intensity, t);
        threshold = volume_blend::lerp(threshold, from.threshold, t);
    }
};

class Vignette : public VolumeComponent {
public:
    const char* typeName() const override { return "Vignette"; }
    float intensity = 0;
    Color color{0, 0, 0, 1};
    Vector2 center{0.5f, 0.5f};
    float smoothness = 0.2f;
    bool IsActive() const { return active && intensity > 0; }
    void Override(const Vignette& from, float t) {
        intensity = volume_blend::lerp(intensity, from.intensity, t);
        smoothness = volume_blend::lerp(smoothness, from.smoothness, t);
        if (t > 0) {
            color = from.color;
            center = from.center;
        }
    }
};

class MotionBlur : public VolumeComponent {
public:
    const char* typeName() const override { return "MotionBlur"; }
    float intensity = 0;
    bool IsActive() const { return active && intensity > 0; }
    void Override(const MotionBlur& from, float t) {
        intensity = volume_blend::lerp(intensity, from.intensity, t);
    }
};

class Tonemapping : public VolumeComponent {
public:
    const char* typeName() const override { return "Tonemapping"; }
    enum class Mode { None, Neutral, ACES };
    Mode mode = Mode::None;
    void Override(const Tonemapping& from, float t) {
        if (t > 0) mode = from.mode;
    }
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
    // Gaussian mode: where the blur starts and is full, and its largest radius.
    float gaussianStart = 10;
    float gaussianEnd = 30;
    float gaussianMaxRadius = 1;
    bool highQualitySampling = false;
    // Bokeh mode: the lens, and the shape of its aperture.
    float focusDistance = 10;
    float aperture = 5.6f;
    float focalLength = 50;
    int bladeCount = 5;
    float bladeCurvature = 1;
    float bladeRotation = 0;

    bool IsActive() const { return active && mode != Mode::Off; }
    void Override(const DepthOfField& from, float t) {
        using volume_blend::lerp;
        gaussianStart = lerp(gaussianStart, from.gaussianStart, t);
        gaussianEnd = lerp(gaussianEnd, from.gaussianEnd, t);
        gaussianMaxRadius = lerp(gaussianMaxRadius, from.gaussianMaxRadius, t);
        focusDistance = lerp(focusDistance, from.focusDistance, t);
        aperture = lerp(aperture, from.aperture, t);
        focalLength = lerp(focalLength, from.focalLength, t);
        bladeCurvature = lerp(bladeCurvature, from.bladeCurvature, t);
        bladeRotation = lerp(bladeRotation, from.bladeRotation, t);
        if (t <= 0) return;
        mode = from.mode;
        highQualitySampling = from.highQualitySampling;
        bladeCount = from.bladeCount;
    }
};

} // namespace zq
