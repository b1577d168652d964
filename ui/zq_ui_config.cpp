/*
 * Turns the scripts' window entries into property records with defaults for absent fields, and
 * finds them by name.
 */
#include "ui/zq_ui_config.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq {

int ZqUIConfig::ToInt(const ZqUIConfigEntry::Num& n, int fallback) {
    // Tested first because NaN passes through clamp, and converting it to int is undefined.
    // Afterwards 3e9 becomes 2147483647 and -2.7 becomes -2.
    if (!n.present || !std::isfinite(n.value)) return fallback;
    double v = std::clamp(n.value, static_cast<double>(std::numeric_limits<int>::min()),
                          static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(std::trunc(v));
}

void ZqUIConfig::InitConfig(const std::vector<ZqUIConfigEntry>& entries) {
    for (const auto& e : entries) {
        auto p = std::make_shared<ZqUIProperty>();
        p->uiSize = ToInt(e.uiSize, -1);
        p->layer = ToInt(e.layer, 3);
        p->effectIn = ToInt(e.effectIn, 0);
        p->effectOut = ToInt(e.effectOut, 0);
        p->overrideSortingOrder = ToInt(e.overrideSortingOrder, 0);
        auto flag = [](const ZqUIConfigEntry::Flag& f, bool d) { return f.present ? f.value : d; };
        p->hideOtherWhenOpen = flag(e.hideOtherWhenOpen, false);
        p->forbidOtherUITouch = flag(e.forbidOtherUITouch, true);
        p->needBlurBg = flag(e.needBlurBg, false);
        p->openUIAdaptive = flag(e.openUIAdaptive, false);
        p->asyncLoad = flag(e.asyncLoad, false);
        // The pointer is replaced rather than the record rewritten, so windows that already hold
        // the earlier record keep its values.
        dicUIProperty[e.name] = std::move(p);
    }
}

std::shared_ptr<ZqUIProperty> ZqUIConfig::Find(const std::string& name) const {
    // An unknown name gives null, which the caller has to test for.
    auto it = dicUIProperty.find(name);
    return it == dicUIProperty.end() ? nullptr : it->second;
}

} // namespace zq
