#pragma once
#include "platform/content/asset_decoders.h"
#include "platform/content/template_component_readers.h"

namespace zq {

// The media components' readers of template entries (docs/CONTENT.md,
// "Template components"): Animator, ParticleSystem, AudioSource,
// AudioListener, VideoPlayer, PlayableDirector, SkeletonGraphic,
// VirtualCamera, CameraBrain and TargetGroup; and the forms of the asset
// kinds "AnimatorController", "TimelineAsset" and "SkeletonData".
class MediaComponentReaders {
public:
    static void registerAll(content::TemplateComponentReaders& readers);
    static void registerDecoders(content::AssetDecoders& decoders);
};

// The media stand-in's content module (its row in an executable's content table).
void registerMediaContent(content::TemplateComponentReaders& readers);
void registerMediaDecoders(content::AssetDecoders& decoders);

} // namespace zq
