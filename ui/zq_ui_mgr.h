#pragma once
#include "core/common/component_instance.h"
#include "platform/base/value.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/transform.h"
#include "ui/ui_template_source.h"
#include "ui/zq_ui_config.h"
#include "ui/zq_ui_instance.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq {

class ZqUIBlurEffect;
class ZqUIBlurTexture;

// The window manager, on the UI root: opens, stacks, hides, sleeps, wakes
// and closes windows by name on behalf of the scripts.
//
// The list listCachedUI is at once the layer order and the stack: BOTTOM
// windows (newest first), then STACK windows, then TOP and FLOAT windows.
class ZqUIMgr : public Component, public ComponentInstance<ZqUIMgr> {
public:
    static constexpr int TOP_SORTING_ORDER = 200;
    static constexpr int SORTING_ORDER_OFFSET = 20;
    static constexpr int SORTING_ORDER_START = 20;
    static constexpr int BOTTOM_SORTING_ORDER = 10;
    static constexpr int kUIResType = 1;
    static constexpr const char* kWaitingUIName = "com0__ui_waiting_resource_not_ready";

    const char* typeName() const override { return "ZqUIMgr"; }
    void awake() override;

    Transform* transUIRoot() const { return transUIRoot_.get(); }
    Transform* uiCamera() const { return uiCamera_.get(); }
    Transform* clickFx() const { return clickFx_.get(); }
    // Also the root the asset facade counts window sprites under.
    void setTransUIRoot(Transform* t);
    void setUICamera(Transform* t) { uiCamera_ = t; }
    void setClickFx(Transform* t) { clickFx_ = t; }
    bool isOpenUIAdaptive = false;
    static int Get_TOP_SORTING_ORDER() { return TOP_SORTING_ORDER; }
    // The size, in UI units, of a picture covering the screen: the reference
    // height (1334) and the width to match on screens wider than 1.6, else
    // the reference width (750) and the height to match; rounded up.
    static Vector2 GetFitSize();

    // Where templates come from; without one every load fails.
    void SetTemplateSource(std::shared_ptr<UITemplateSource> source) { source_ = std::move(source); }

    void InitConfig(const std::vector<ZqUIConfigEntry>& entries) {
        ZqUIConfig::Instance().InitConfig(entries);
    }

    void CreateUI(const std::string& uiName, const Value& param,
                  ZqUIInstance::PathCallback uiNotReadyAction = nullptr,
                  ZqUIInstance::LoadDone uiLoadSuccessAction = nullptr,
                  ZqUIInstance::PathCallback uiLoadFailAction = nullptr);
    ZqUIInstancePtr CreateSubUI(const std::string& uiName, const Value& uiParam, Transform* parent,
                                ZqUIInstance::PathCallback uiNotReadyAction = nullptr,
                                ZqUIInstance::LoadDone uiLoadSuccessAction = nullptr,
                                ZqUIInstance::PathCallback uiLoadFailAction = nullptr);
    void RemoveSubUI(const ZqUIInstancePtr& uiInstance);
    void RemoveSubUI(const std::string& uiName, GameObject* object);
    void RemoveUI(const std::string& uiName, bool forceImmediately = false, bool updateStack = true);
    void RemoveAllUI(const std::vector<std::string>* listExcludeName, bool alwaysHide, bool updateStack,
                     bool forceImmediately);
    void ClearAlwaysHideSign();
    // Drops, without a word to their scripts, the windows whose scripts' Lua
    // state was closed (a restart), so that their names open afresh. The
    // restarter calls it once the old state is closed; the calls that open or
    // remove windows call it too, for a state closed some other way.
    void ForgetClosedScriptWindows();
    void SetAllCacheUIClickState(bool isOpen);

    ZqUIInstancePtr GetUIByName(const std::string& uiName) const;
    int GetStackUICount() const;
    bool IsUIActive(const std::string& uiName) const;
    bool IsUISleep(const std::string& uiName) const;
    ZqUIInstancePtr GetTopUI() const;
    std::optional<std::string> GetBottomUI() const;
    bool ContainsUI(const std::string& uiName) const;

    const std::vector<ZqUIInstancePtr>& listCachedUI() const { return listCachedUI_; }
    const std::vector<ZqUIInstancePtr>& listTempUIInstance() const { return listTempUIInstance_; }
    // Windows opened with a blurred background (the blur itself is drawn by
    // the render work; the request is kept here).
    const std::vector<std::string>& blurRequests() const { return blurRequests_; }

    // A window with a blurred background stays pending until the end of the
    // frame, when the screen has been captured; then it is stacked and loaded.
    Routine DoScreenShot(ZqUIInstancePtr uiInstance, Value param);
    // Puts the background object "BlurBg" showing the picture behind a bound window's content.
    void CreateBlurBg(Transform* transUI, std::shared_ptr<ZqUIBlurTexture> picture);
    // The blur component on the UI camera, when it has one.
    ZqUIBlurEffect* blurTool();

private:
    // Switches the capture on and takes the picture the window will show.
    std::shared_ptr<ZqUIBlurTexture> TakeScreenShot(const std::string& uiName);
    void StackUI(const ZqUIInstancePtr& r);
    void PostAddUI2Stack(const ZqUIInstancePtr& r, int index);
    int GetLatestFloatOrTopUI() const;
    int GetTopUIIndex() const;
    void DoCreateUIAsync(const ZqUIInstancePtr& r, bool needBlurBg);
    void LoadUIAsync(const ZqUIInstancePtr& r, UITemplateSource::Done done);
    // The loaded template's copy for `r`; null when the load failed or `r` went meanwhile.
    GameObject* TakeTemplate(const ZqUIInstancePtr& r, const GameObject* tmpl);
    void OnTemplate(const ZqUIInstancePtr& r, const GameObject* tmpl, bool needBlurBg);
    void OnSubTemplate(const ZqUIInstancePtr& r, const GameObject* tmpl, const Ref<Transform>& parent);
    void OnFinishedCreateUI(const ZqUIInstancePtr& r);
    void OnFinishedRemoveUI(const ZqUIInstancePtr& r, bool updateStack);
    void UpdateUIStack(const ZqUIInstancePtr& removed);
    void RestoreBottomBlockUI();
    void CloseWaitingFor(const ZqUIInstancePtr& r);
    void Release(const std::string& name);
    void Track(const std::string& uiName);

    Ref<Transform> transUIRoot_, uiCamera_, clickFx_;
    std::shared_ptr<UITemplateSource> source_;
    std::vector<ZqUIInstancePtr> listCachedUI_;
    std::vector<ZqUIInstancePtr> listTempUIInstance_;
    std::vector<std::string> blurRequests_;
    Ref<ZqUIBlurEffect> blurTool_;
    // The picture the next capture fills, while a window holds it.
    std::weak_ptr<ZqUIBlurTexture> awaitingCapture_;
};

} // namespace zq
