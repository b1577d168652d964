#pragma once

namespace zq::content {
class TemplateComponentReaders;
}

namespace zq {

// The readers of the window-flow test scene's parts (docs/CONTENT.md): its
// tools, the window manager with the folder of its window templates, its
// window configuration and the bus ticker. Part of the devtools row.
void registerUIFlowContent(content::TemplateComponentReaders& readers);

} // namespace zq
