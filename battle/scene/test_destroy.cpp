/*
 * Counts how often an effect's object is enabled and, when it is disabled or destroyed, looks its
 * unit up in the registry and reports one that is still there.
 */
#include "battle/scene/test_destroy.h"

#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_object.h"
#include "core/debug/zq_debug.h"
#include "platform/engine/engine.h"

#include <string>

namespace zq {

TestDestroy::ErrorEntry TestDestroy::defaultErrorEntry() {
    return [](std::string_view line, bool isSync) { ZqDebug::Error(line, isSync); };
}

void TestDestroy::awake() { enableCount = 1; }

// The test comes before the increment: awake sets 1, so the first two enables see 1 and 2 and
// pass, and the third sees 3 and reports.
void TestDestroy::onEnable() {
    if (enableCount > 2) errorEntry("--------------子弹特效激活次数有问题：" + std::to_string(enableCount), false);
    ++enableCount;
}

void TestDestroy::onDisable() { checkUnit(" 被错误无效："); }
void TestDestroy::onDestroy() { checkUnit(" 被错误销毁："); }

// Only while the game runs: an engine shutting down takes every object with it.
void TestDestroy::checkUnit(const char* what) const {
    if (!Engine::tryCurrent()) return;
    const SceneObject* unit = BattleUnitRegistry::Instance().GetSkillUnit(guidId);
    if (!unit) return;
    errorEntry("------------子弹特效 " + unit->tempAssetName + what + std::to_string(unit->guid), false);
}

} // namespace zq
