#pragma once

namespace zq {

namespace content {
class TemplateComponentReaders;
}

// The characters' template components (docs/CONTENT.md): ZqActorBehaviour,
// ZqSimpleActorBehaviour, ZqActorSH. Their content module's function.
void registerActorsContent(content::TemplateComponentReaders& readers);

} // namespace zq
