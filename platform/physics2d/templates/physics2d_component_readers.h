#pragma once
#include "platform/content/asset_decoders.h"
#include "platform/content/template_component_readers.h"

namespace zq {

// The 2D physics components' readers of template entries (docs/CONTENT.md,
// "Template components"): Rigidbody2D, the four colliders and HingeJoint2D,
// each with its initial values. Apart from the physics library, so that it
// needs nothing of the content system. Materials are assets by content
// address ("PhysicsMaterial2D", the ".physmat2d.json" payload).
class Physics2DComponentReaders {
public:
    static void registerAll(content::TemplateComponentReaders& readers);
    static void registerDecoders(content::AssetDecoders& decoders);
};

// The 2D physics content module (its row in an executable's content table):
// the readers and the material's payload form.
void registerPhysics2dContent(content::TemplateComponentReaders& readers);
void registerPhysics2dDecoders(content::AssetDecoders& decoders);

} // namespace zq
