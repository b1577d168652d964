#pragma once

namespace zq {

namespace content {
class TemplateComponentReaders;
}

// The content scenes' template components (docs/CONTENT.md): ZqLightmapSettings,
// ZqSceneLightmapCtrl, ZqTODMgr. Their content module's function.
void registerSceneContent(content::TemplateComponentReaders& readers);

} // namespace zq
