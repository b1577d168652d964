#pragma once
#include "core/common/zq_singleton.h"
#include "ui/zq_ui_property.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

// One entry of the scripts' window list, as read from its Lua table: each
// field is absent when the key is missing (or, for numbers, not finite).
struct ZqUIConfigEntry {
    std::string name;
    struct Num {
        bool present = false;
        double value = 0;
    };
    Num uiSize, layer, effectIn, effectOut, overrideSortingOrder;
    struct Flag {
        bool present = false;
        bool value = false;
    };
    Flag hideOtherWhenOpen, forbidOtherUITouch, needBlurBg, openUIAdaptive, asyncLoad;
};

// The window configuration by name, shared by every record of that name.
// Lives for the whole run (tests forget it with resetSingletons()).
class ZqUIConfig : public ZqSingleton<ZqUIConfig> {
    friend class ZqSingleton<ZqUIConfig>;
    ZqUIConfig() = default;

public:
    std::map<std::string, std::shared_ptr<ZqUIProperty>, std::less<>> dicUIProperty;

    // Reads the entries in order; a later entry of a name replaces the
    // earlier record; names not given keep theirs.
    void InitConfig(const std::vector<ZqUIConfigEntry>& entries);
    std::shared_ptr<ZqUIProperty> Find(const std::string& name) const;

    // A Lua number as an int field: not finite counts as missing; others are
    // clamped to the int range, then truncated toward zero.
    static int ToInt(const ZqUIConfigEntry::Num& n, int fallback);
};

} // namespace zq
