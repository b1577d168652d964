#pragma once
#include "platform/content/template_component_readers.h"

namespace zq::parlo {

// The chat window's content module (its row in an executable's content
// table): the template readers of the chat window's components, each field
// optional, the templates it copies named by node path (docs/CONTENT.md).
void registerChatUiContent(content::TemplateComponentReaders& readers);

} // namespace zq::parlo
