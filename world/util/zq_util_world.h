#pragma once
#include <cstdint>

namespace zq {

class Transform;

// ZqUtil's world rows: camera shakes, the lightmap start and the time of day.
class ZqUtilWorld {
public:
    ZqUtilWorld() = delete;

    // Shakes the battle camera by a camera-shake record.
    static void CameraSKShake(std::int32_t shakeId, bool isHighLight);
    static void CameraSKPause();
    static void CameraSKContinue();
    // Sets where the current scene's lightmaps begin and tells every scene's
    // lightmap settings (event 1086).
    static void SetGlobalStartLightmapIndex(std::int32_t start);
    // Pushes the time of day of the child "Scene" of root, when it has one.
    static void RefreshTODSetting(Transform* root);
};

} // namespace zq
