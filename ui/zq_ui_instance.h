#pragma once
#include "platform/base/value.h"
#include "platform/engine/ref.h"
#include "ui/zq_ui_property.h"

#include <functional>
#include <memory>
#include <string>

namespace zq {

class Transform;
class Canvas;
class CanvasGroup;
class ZqUIInstance;
class ZqUIBlurTexture;
using ZqUIInstancePtr = std::shared_ptr<ZqUIInstance>;

// The window manager's record of one open or loading window (or sub-window).
class ZqUIInstance : public std::enable_shared_from_this<ZqUIInstance> {
public:
    using LoadDone = std::function<void(const ZqUIInstancePtr&)>;
    using PathCallback = std::function<void(const std::string&)>;

    // A null not-ready action installs the default one: it opens the waiting
    // window and marks the record so that the load's end closes it again.
    static ZqUIInstancePtr Create(std::string uiName, Value uiParam, bool isSubUI,
                                  PathCallback uiNotReadyAction = nullptr,
                                  LoadDone uiLoadSuccessAction = nullptr,
                                  PathCallback uiLoadFailAction = nullptr);

    std::string uiName;
    Value uiParam;
    Ref<Transform> transRoot;
    std::shared_ptr<ZqUIProperty> uiProperty;
    Ref<Canvas> canvasRoot;
    Ref<Transform> transMain;
    Ref<CanvasGroup> canvasGroupRoot;
    int sortingOrder = 0;
    bool isLoading = false;
    bool isDestroying = false;
    bool isActive = true;
    bool isSleep = false;
    bool markAsAlwaysHide = false;
    bool isSubUI = false;
    bool triggerdResourceNotReadyWaiting = false;
    bool asyncLoad = false;
    // Whether this record holds a reference to its template (taken when the
    // load delivered it); the one release is made by whoever clears it.
    bool holdsTemplate = false;
    // The blurred background picture a window opened with needBlurBg holds
    // until its background takes it.
    std::shared_ptr<ZqUIBlurTexture> blurTexture;
    LoadDone loadSuccessCallback;
    PathCallback notReadyCallback;
    PathCallback loadFailCallback;

    void SetActive(bool active);
    void OnLoadDone(Transform& root, bool isNewInstance);

    int layer() const { return uiProperty ? uiProperty->layer : -1; }

private:
    ZqUIInstance() = default;
};

} // namespace zq
