#pragma once

namespace zq {

// Switches shared by several subsystems; the scripts may change them.
class ZqCommonConst {
public:
    ZqCommonConst() = delete;
    // Whether the scene stretch for tall screens applies (on from the start).
    static bool isOpenSceneAdaptive();
    static void setIsOpenSceneAdaptive(bool on);
};

} // namespace zq
