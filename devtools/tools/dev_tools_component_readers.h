#pragma once

namespace zq::content {
class TemplateComponentReaders;
}

namespace zq {

// The template readers of the developers' test components (docs/CONTENT.md):
// the content module row "devtools" of the preview client.
void registerDevToolsContent(content::TemplateComponentReaders& readers);

} // namespace zq
