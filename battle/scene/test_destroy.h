#pragma once
#include "platform/engine/component.h"

#include <string_view>

namespace zq {

// A watchdog on skill-effect objects: a bullet's effect should be enabled
// once and live as long as its skill unit. Being enabled a third time, or
// disabled or destroyed while the battle still holds the unit, is a fault in
// whoever drives the effect; the watchdog hands a line to the logger's error
// entry and changes nothing.
class TestDestroy : public Component {
public:
    const char* typeName() const override { return "TestDestroy"; }

    // The skill unit's id; comes with the effect's saved object.
    int guidId = 0;
    int enableCount = 1;

    // Where the lines go: the logger's error entry.
    using ErrorEntry = void (*)(std::string_view line, bool isSync);
    ErrorEntry errorEntry = defaultErrorEntry();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    static ErrorEntry defaultErrorEntry();
    void checkUnit(const char* what) const;
};

} // namespace zq
