#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// The 2D physics components' readers of template entries (docs/CONTENT.md,
// "Template components"): Rigidbody2D, the four colliders and HingeJoint2D,
// each with its initial values. Apart from the physics library, so that it
// needs nothing of the content system.
class Physics2DComponentReaders {
public:
    static void registerAll(content::TemplateComponentReaders& readers);
};

// The 2D physics content module (its row in an executable's content table).
void registerPhysics2dContent(content::TemplateComponentReaders& readers);

} // namespace zq
