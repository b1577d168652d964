/*
 * Builds the tip of a mute: Text looks up the tip's words and has TimeSpan write the time after
 * them, which divides the ticks down to days, clock time and a seven-digit fraction.
 */
#include "chat/client/ui/mute_tip.h"

#include "chat/client/common_ui_handle.h"

#include <cstdio>

namespace zq::parlo {

std::string MuteTip::TimeSpan(std::int64_t ticks) {
    std::string out;
    // The magnitude as unsigned: the most negative span has no positive twin.
    std::uint64_t t = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    if (ticks < 0) out += "-";
    constexpr std::uint64_t kPerSecond = 10'000'000;
    std::uint64_t fraction = t % kPerSecond;
    // 936105000000 ticks are 93610 seconds and a fraction of 5000000, which gives
    // "1.02:00:10.5000000".
    std::uint64_t seconds = t / kPerSecond;
    std::uint64_t days = seconds / 86400;
    seconds %= 86400;
    char buf[64];
    if (days > 0) {
        std::snprintf(buf, sizeof buf, "%llu.", static_cast<unsigned long long>(days));
        out += buf;
    }
    std::snprintf(buf, sizeof buf, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds / 60 % 60), static_cast<unsigned long long>(seconds % 60));
    out += buf;
    if (fraction > 0) {
        std::snprintf(buf, sizeof buf, ".%07llu", static_cast<unsigned long long>(fraction));
        out += buf;
    }
    return out;
}

std::string MuteTip::Text(const SettingInfo::MuteSetting& mute) {
    std::string text = CommonUIHandle::GetLangCustom(mute.tipContent);
    // A zero or negative time adds nothing, so no minus sign comes from here.
    if (mute.muteTime > 0) text += TimeSpan(mute.muteTime);
    return text;
}

} // namespace zq::parlo
