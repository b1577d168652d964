#pragma once

namespace zq {
class Engine;
}

namespace zq::app {

// Registers the preview client's scenes: "prefab_sys" (the preview, entry
// ZqPrefabSysMain) and "battle_edit" (the battle editor start-up, entry
// ZqBattleEditSysMain). Each is the root object "main" with its children
// "ui_root" and "pool", the preview's binding modules, the SDK bridge's
// facade, the entry, and the loading screen (the built-in template
// "Preview/LoadingView_PrefabSys") under the UI root, echoed by the console
// as "preview screen: ..." lines.
void registerPreviewScenes(Engine& engine);

} // namespace zq::app
