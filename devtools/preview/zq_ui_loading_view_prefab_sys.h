#pragma once
#include "platform/engine/ref.h"
#include "resources/update/zq_ui_loading_view_base.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class GameObject;
class InputField;

// The preview client's loading screen, a cut-down copy of the game's: it
// shows the device's display name and the desktop tool's address, starts
// the first content update when it starts, turns the update's events into
// the hint, the bar and the dialogs, and once the update has ended offers a
// field and a button that ask the preview scripts to open a window by name
// (9005). It talks to the rest of the client only through the bus and the
// stored preferences "UserName" and "TargetIp". The controls are found by
// path (content/Resources/Preview/LoadingView_PrefabSys); a missing control
// leaves its part silent.
class ZqUILoadingView_PrefabSys : public ZqUILoadingViewBase {
public:
    const char* typeName() const override { return "ZqUILoadingView_PrefabSys"; }

    static constexpr const char* kUserNameKey = "UserName";
    static constexpr const char* kTargetIpKey = "TargetIp";
    static constexpr const char* kDefaultUserName = "Prefab 展示端";
    static constexpr const char* kDefaultTargetIp = "目标ip地址";

    void awake() override;
    void PostInit() override;

    // The reply a device-search answer would carry ({"cmd": 2, "name": the
    // typed display name}); composed when the screen starts, sent nowhere.
    std::string searchReply;

    // For the scene's own bindings.
    void OnShowNoticeDetail();
    void CheckNetwork();

    InputField* fieldAt(std::string_view path) const;
    GameObject* createUIPanel() const { return createPanel_.get(); }

protected:
    void RegisterEvent() override;
    void UnregisterEvent() override;

private:
    const HintInfo& DownloadHints() const override;
    const char* ScreenName() const override { return "ZqUILoadingView_PrefabSys"; }

    // Handlers of its own (the shared ones are the base's).
    void GameVersionNotSame_Handler(std::int32_t bytes);
    void AppVersionNotSame_Handler(const Value& v);
    void ResourceNotReach_Handler();
    void ResourceNotReachValue_Handler(float) { ResourceNotReach_Handler(); }
    void ServerMaintenance_Handler();
    void UpdateStart_Handler();
    void UpdateEnd_Handler();
    void ClientReady_Handler() {}

    void OnCloseNotes();
    void OnFirstSupportPage();
    void OnSecondSupportPage();
    void OnCreateUI();

    Ref<GameObject> createPanel_;
};

} // namespace zq
