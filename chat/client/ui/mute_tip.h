#pragma once
#include "chat/client/data/setting_info.h"

#include <cstdint>
#include <string>

namespace zq::parlo {

// The text a mute setting shows: its tip key looked up, followed by the mute
// time when there is one.
class MuteTip {
public:
    static std::string Text(const SettingInfo::MuteSetting& mute);
    // A span of 100-nanosecond ticks as [-][d.]hh:mm:ss[.fffffff].
    static std::string TimeSpan(std::int64_t ticks);
};

} // namespace zq::parlo
