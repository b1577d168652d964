/*
 * Turns a sound id into a sound name and hands it to the sound service. The id selects a record of
 * the sound table, then the language map and the current language code select that record's
 * variant. The map sits in one static shared by all calls, so the table is read once.
 */
#include "world/sound/zq_util_sound.h"

#include "core/behavior/zq_lua_behavior.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/language/zq_language.h"
#include "platform/base/process_state.h"
#include "world/sound/zq_sound_mgr.h"

#include <mutex>

namespace zq {

namespace {

std::optional<SoundLangVariants::Map>& langMap() {
    static std::optional<SoundLangVariants::Map> map;
    static std::once_flag once;
    // The callback calls langMap() again, so it must run only after call_once has returned.
    std::call_once(once, [] { detail::registerSingletonReset([] { langMap().reset(); }); });
    return map;
}

} // namespace

const std::optional<SoundLangVariants::Map>& ZqUtilSound::dicLangCode2SoundResId() { return langMap(); }

void ZqUtilSound::PlaySfx(int soundId, bool isLoop, float volume, float speed, int repeatType, int group,
                          float fixedTime, bool is2D) {
    if (soundId <= 0) return;
    auto& map = langMap();
    // Without a table the map is built from no rows and still counts as built.
    if (!map) {
        std::vector<std::shared_ptr<Sound2LangCodeCfg>> rows;
        if (auto list = ZqCfgMgr::GetConfig<Sound2LangCodeCfg>())
            for (const auto& r : *list) rows.push_back(std::static_pointer_cast<Sound2LangCodeCfg>(r));
        map = SoundLangVariants::Build(rows);
    }
    auto sound = ZqCfgMgr::GetConfigById<SoundCfg>(soundId, true);
    if (!sound) return;
    auto res = SoundLangVariants::Pick(*sound, *map, ZqLanguage::langCode);
    if (!res) return;
    if (ZqSoundMgr* mgr = ZqSoundMgr::Instance())
        mgr->PlaySfx(*res, isLoop, volume, speed, repeatType, group, fixedTime, is2D);
}

void ZqUtilSound::InstallOpenSoundHook() {
    ZqLuaBehavior::SetOpenSoundPlayer([](int id) { PlaySfx(id, false, 1, 1, 1, 0, -1, true); });
}

} // namespace zq
