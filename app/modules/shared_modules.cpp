/*
 * Holds two constant tables that say which Lua faces and which content readers and decoders an
 * executable registers, and hands them out as read-only spans. A Lua row carries a name, a
 * registration function and the names of the rows it depends on; a content row carries a name, a
 * reader registration and, in some rows, a decoder registration. Nothing is registered here: the
 * caller passes the spans on, or first edits a copy of them in a ModuleTable. Row order is part of
 * the data, because a dependency has to stand above the rows that name it, as "engine" does for
 * "render".
 */
#include "app/modules/shared_modules.h"

#include "battle/scene/battle_scene_component_readers.h"
#include "battle/scene/lua/battle_scene_lua.h"
#include "battle/util/lua/battle_util_lua.h"
#include "chat/client/lua/chat_lua.h"
#include "chat/client/ui/chat_ui_content.h"
#include "minigame/menu/menu_content_readers.h"
#include "minigame/play/play_content_readers.h"
#include "minigame/save/data_controller_reader.h"
#include "minigame/sound/sound_manager_reader.h"
#include "core/behavior/lua/behavior_lua.h"
#include "core/behavior/zq_lua_behavior_reader.h"
#include "core/config/lua/cfgmgr_lua.h"
#include "core/controller/lua/controller_lua.h"
#include "core/events/lua/events_lua.h"
#include "core/extensions/lua/extensions_lua.h"
#include "core/http/lua/http_lua.h"
#include "core/language/lua/language_lua.h"
#include "core/lua/lua/luahost_lua.h"
#include "core/main/lua/main_lua.h"
#include "core/ombrel/ombrel_meta_reader.h"
#include "core/sequence/lua/sequence_lua.h"
#include "core/tcp/lua/tcp_lua.h"
#include "core/util/lua/util_lua.h"
#include "core/util/set_propies_reader.h"
#include "platform/android/lua/android_lua.h"
#include "platform/content/lua/content_lua.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/render/lua/render_lua.h"
#include "platform/render/templates/render_component_readers.h"
#include "platform/media/lua/media_lua.h"
#include "platform/media/templates/media_component_readers.h"
#include "platform/physics2d/templates/physics2d_component_readers.h"
#include "platform/ui/lua/uikit_lua.h"
#include "resources/announcement/announcement_panel_reader.h"
#include "resources/announcement/lua/announcement_lua.h"
#include "platform/ui/templates/ui_component_readers.h"
#include "render/features/features_component_readers.h"
#include "render/instancing/instancing_component_readers.h"
#include "render/instancing/lua/instancing_lua.h"
#include "render/util/lua/render_util_lua.h"
#include "resources/assets/lua/assets_lua.h"
#include "resources/cache/lua/cache_lua.h"
#include "resources/codec/lua/codec_lua.h"
#include "resources/files/lua/files_lua.h"
#include "resources/prefabs/lua/prefabs_lua.h"
#include "resources/storage/lua/storage_lua.h"
#include "resources/update/lua/update_lua.h"
#include "sdk/lua/sdk_lua.h"
#include "ui/lua/ui_lua.h"
#include "ui/util/lua/ui_util_lua.h"
#include "ui/widgets/lua/widgets_lua.h"
#include "ui/widgets/zq_widget_readers.h"
#include "world/actors/actor_component_readers.h"
#include "world/actors/lua/actors_lua.h"
#include "world/camera/camera_component_readers.h"
#include "world/fx/fx_component_readers.h"
#include "world/fx/lua/fx_lua.h"
#include "world/sound/lua/sound_lua.h"
#include "world/scene/lua/scene_lua.h"
#include "world/scene/scene_component_readers.h"
#include "world/util/lua/world_util_lua.h"
#include "world/quality/lua/quality_lua.h"

namespace zq::app {

namespace {

// One row per library's Lua face, in registration order; a library that
// grows a face adds its row here (and its target to zq_app_modules), with
// the rows whose classes it takes, returns or derives from.
constexpr LuaModule kSharedLuaModules[] = {
    {"engine", &registerEngineLua},
    {"render", &registerRenderLua, {"engine"}},
    {"android", &registerAndroidLua},
    {"content", &registerContentLua, {"engine"}},
    {"uikit", &registerUikitLua, {"engine"}},
    {"media", &registerMediaLua, {"engine"}},
    {"files", &registerFilesLua},
    {"storage", &registerStorageLua},
    {"codec", &registerCodecLua},
    {"events", &registerEventsLua},
    {"sequence", &registerSequenceLua},
    {"controller", &registerControllerLua},
    {"update", &registerUpdateLua, {"controller", "content"}},
    {"announcement", &registerAnnouncementLua, {"engine", "controller"}},
    {"sdk", &registerSdkLua, {"engine", "android"}},
    {"tcp", &registerTcpLua},
    {"util", &registerUtilLua, {"engine"}},
    {"language", &registerLanguageLua},
    {"cfgmgr", &registerCfgmgrLua},
    {"assets", &registerAssetsLua, {"engine", "render", "uikit", "events"}},
    {"ui", &registerUiLua, {"engine", "uikit", "assets"}},
    // The widgets' floor is below ZqUtil's UI family's, so their row comes first.
    {"widgets", &registerWidgetsLua, {"engine", "uikit", "media"}},
    // Its rows join the ZqUtil table.
    {"ui util", &registerUiUtilLua, {"util", "engine", "uikit"}},
    {"behavior", &registerBehaviorLua, {"engine", "ui"}},
    {"http", &registerHttpLua, {"engine", "render"}},
    {"chat", &registerChatLua, {"engine"}},
    {"cache", &registerCacheLua, {"engine", "render"}},
    {"luahost", &registerLuahostLua},
    {"main", &registerMainLua},
    {"extensions", &registerExtensionsLua, {"engine", "uikit", "media"}},
    {"prefabs", &registerPrefabsLua, {"engine"}},
    // Its ZqUtil row joins the ZqUtil table.
    {"quality", &registerQualityLua, {"engine", "util"}},
    {"fx", &registerFxLua, {"engine", "render"}},
    // Its ZqUtil row joins the ZqUtil table.
    {"sound", &registerSoundLua, {"engine", "util"}},
    {"render util", &registerRenderUtilLua, {"util", "engine", "render"}},
    {"instancing", &registerInstancingLua, {"engine"}},
    {"actors", &registerActorsLua, {"engine", "media", "sequence", "cfgmgr", "fx"}},
    {"scene", &registerSceneLua, {"engine", "events", "media"}},
    // Its rows join the ZqUtil table.
    {"world util", &registerWorldUtilLua, {"util", "engine", "uikit", "media", "fx", "actors"}},
    {"battle", &registerBattleSceneLua, {"engine", "events"}},
    {"battle util", &registerBattleUtilLua, {"util", "actors"}},
};

// One row per library with template components or asset kinds of its own.
constexpr content::ContentModule kSharedContentModules[] = {
    {"uikit", &registerUikitContent},
    {"render", &registerRenderContent},
    {"media", &registerMediaContent, &registerMediaDecoders},
    {"camera", &registerCameraContent},
    {"fx", &registerFxContent},
    {"render features", &registerRenderFeaturesContent},
    {"instancing", &registerInstancingContent},
    {"ombrel", &registerOmbrelContent},
    {"util", &registerUtilContent},
    {"behavior", &registerBehaviorContent},
    {"announcement", &registerAnnouncementContent},
    {"widgets", &registerWidgetsContent},
    {"physics2d", &registerPhysics2dContent, &registerPhysics2dDecoders},
    {"actors", &registerActorsContent},
    {"scene", &registerSceneContent},
    {"battle", &registerBattleSceneContent},
    {"chat ui", &parlo::registerChatUiContent},
    {"minigame save", &minigame::registerMinigameSaveContent},
    {"minigame sound", &minigame::registerMinigameSoundContent},
    {"minigame play", &minigame::registerMinigamePlayContent},
    {"minigame menu", &minigame::registerMinigameMenuContent},
};

} // namespace

// The span points into a constexpr array with static storage, so it stays valid for the whole run
// and can be taken even during static initialisation. ModuleTable edits compare row names and do
// not look at dependency lists. Removing "chat" leaves the table consistent, as no row depends on
// it, while removing "fx" leaves "actors" and "world util" naming a row that is gone. Order needs
// the same care: add puts a row last, so a new row that an existing one is to depend on has to go
// in with addAfter, somewhere above that one.
std::span<const LuaModule> sharedLuaModules() { return kSharedLuaModules; }
// These names are a separate set from the Lua names, though many are spelled alike: "fx" is in
// both tables, so leaving it out of an executable takes a remove on each. Others differ: the Lua
// row is "chat" but the content row is "chat ui", and removing "chat" from a ModuleTable of these
// rows throws std::invalid_argument. Only "media" and "physics2d" fill the third field, the
// decoder registration; the other rows leave it at its default. Adding, renaming or moving a row
// here also means changing the list in the ContentRowsAreEditedTheSameWay test, which spells out
// the names in order.
std::span<const content::ContentModule> sharedContentModules() { return kSharedContentModules; }

} // namespace zq::app
