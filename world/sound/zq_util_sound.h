#pragma once
#include "config/sound_lang_variants.h"

#include <optional>

namespace zq {

// ZqUtil's sound row: plays a sound of the sound table by id in the current
// language's variant through ZqSoundMgr.
class ZqUtilSound {
public:
    // Ids of 0 or below, and ids without a sound record, do nothing. The
    // language map is built from the language-sound table on the first call
    // with a positive id and kept for the run.
    static void PlaySfx(int soundId, bool isLoop, float volume, float speed, int repeatType, int group,
                        float fixedTime, bool is2D);
    // The map, once built (for tests); none before the first positive id.
    static const std::optional<SoundLangVariants::Map>& dicLangCode2SoundResId();
    // Lets ZqLuaBehavior play its opening sounds through PlaySfx.
    static void InstallOpenSoundHook();
};

} // namespace zq
