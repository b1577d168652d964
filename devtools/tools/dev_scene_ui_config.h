#pragma once
#include "platform/engine/component.h"
#include "ui/zq_ui_config.h"

#include <vector>

namespace zq {

namespace content {
class DataAsset;
}

// A test scene's window configuration, applied when its object wakes as the
// game's scripts apply theirs (the window manager's InitConfig): the test
// scenes run no scripts. The entries come from a data asset of the type
// "ZqUIConfig" (docs/CONTENT.md).
class DevSceneUIConfig : public Component {
public:
    const char* typeName() const override { return "DevSceneUIConfig"; }
    static constexpr const char* kDataType = "ZqUIConfig";

    std::vector<ZqUIConfigEntry> entries;

    void awake() override;

    // The data asset's "windows", each {"name", a number for uiSize, layer,
    // effectIn, effectOut, overrideSortingOrder, true or false for
    // hideOtherWhenOpen, forbidOtherUITouch, needBlurBg, openUIAdaptive,
    // asyncLoad}; a key left out is absent, as in the scripts' tables.
    // Throws std::invalid_argument for another type, an entry without a name,
    // an unknown key or a value of the wrong shape.
    static std::vector<ZqUIConfigEntry> FromDataAsset(const content::DataAsset& data);
};

} // namespace zq
