#pragma once
#include "platform/content/template_component_readers.h"

namespace zq {

// The animation helpers' content (docs/CONTENT.md): the components
// ZqAnimBehaviour and ZqActorFly, and the state behaviours ZqASClearTrigger,
// ZqFSMClearSignal and ZqAnimatorResetSpeed that controller states may name.
// Part of the characters' content module.
void registerAnimationHelperContent(content::TemplateComponentReaders& readers);

} // namespace zq
