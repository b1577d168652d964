#pragma once

namespace zq {

namespace content {
class TemplateComponentReaders;
}

// The battle scene's template components (docs/CONTENT.md): the scene's root
// component ZqBattleSceneCtrl, the skill-effect watchdog TestDestroy and the
// markers BattleCost and LuaCost. Their content module's function.
void registerBattleSceneContent(content::TemplateComponentReaders& readers);

} // namespace zq
