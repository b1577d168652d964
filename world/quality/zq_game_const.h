#pragma once
#include <string>
#include <vector>

namespace zq {

// Values several subsystems share. The layer indices are looked up by name
// once, at first use, and kept.
class ZqGameConst {
public:
    ZqGameConst() = delete;

    static int Layer_Default();
    static int Layer_Actor();
    static int Layer_UI();
    static int Layer_HighlightActor();
    // The layer named "PostProcessing".
    static int Layer_PostProcess();

    // The lowest render queue of a highlighted actor's materials.
    static constexpr int HighlightRenderQueue = 2600;
    // The reference screen size of the UI layout.
    static constexpr int StandardWidth = 750;
    static constexpr int StandardHeight = 1334;
    static constexpr const char* LocalStorage_QualityLevel = "quality_level";
    static constexpr const char* LocalStorage_FRAME = "frame";
    // An effect's renderers whose shader name begins with one of these stop
    // their UV animation while the effect pauses.
    static const std::vector<std::string>& ListPauseFxShaderName();
};

} // namespace zq
