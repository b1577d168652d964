#pragma once

namespace zq {

// How one configured window behaves on the stack. The constructor's
// defaults differ from the defaults InitConfig uses for missing keys
// (effectIn 1 and uiSize 2 here, 0 and -1 there).
class ZqUIProperty {
public:
    int layer = 3;
    int effectIn = 1;
    int effectOut = 0;
    bool hideOtherWhenOpen = false;
    bool forbidOtherUITouch = true;
    int uiSize = 2;
    bool needBlurBg = false;
    bool openUIAdaptive = false;
    bool asyncLoad = false;
    int overrideSortingOrder = 0;
};

} // namespace zq
