#pragma once
#include "core/events/zq_event_handlers.h"
#include "platform/engine/ref.h"
#include "ui/zq_ui_base.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class Button;
class GameObject;
class Image;
class InputField;
class Text;

// The preview client's loading screen, a cut-down copy of the game's: it
// shows the device's display name and the desktop tool's address, starts
// the first content update when it starts, turns the update's events into
// the hint, the bar and the dialogs, and once the update has ended offers a
// field and a button that ask the preview scripts to open a window by name
// (9005). It talks to the rest of the client only through the bus and the
// stored preferences "UserName" and "TargetIp". The controls are found by
// path (content/Resources/Preview/LoadingView_PrefabSys); a missing control
// leaves its part silent.
class ZqUILoadingView_PrefabSys : public ZqUIBase {
public:
    const char* typeName() const override { return "ZqUILoadingView_PrefabSys"; }
    enum class UpdateType { RESOURCE_UPDATE = 0, APP_UPDATE = 1 };

    static constexpr const char* kUserNameKey = "UserName";
    static constexpr const char* kTargetIpKey = "TargetIp";
    static constexpr const char* kDefaultUserName = "Prefab 展示端";
    static constexpr const char* kDefaultTargetIp = "目标ip地址";

    void awake() override;
    void PostInit() override;

    UpdateType updateType = UpdateType::RESOURCE_UPDATE;

    // The reply a device-search answer would carry ({"cmd": 2, "name": the
    // typed display name}); composed when the screen starts, sent nowhere.
    std::string searchReply;

    // For the scene's own bindings.
    void OnShowNoticeDetail();
    void CheckNetwork();

    // What the screen shows, read back from its controls (the console and tests).
    std::string hintText() const;
    std::string percentText() const;
    bool percentShown() const;
    float barValue() const;
    bool panelShown(std::string_view path) const;
    std::string textAt(std::string_view path) const;
    Button* buttonAt(std::string_view path) const;
    InputField* fieldAt(std::string_view path) const;
    GameObject* createUIPanel() const { return createPanel_.get(); }

protected:
    void RegisterEvent() override;
    void UnregisterEvent() override;

private:
    void LoadingStart_Handler();
    void ResourceDecompressStart_Handler(std::int32_t);
    void ResourceDecompressZip_Handler() {}
    void ResourceDecompressDone_Handler() {}
    void ResourceStartDownLoad_Handler(std::int32_t total);
    void ResourceDownLoadFile_Handler(const Value& v);
    void ResourceCurrentDownLoadFile_Handler(const Value& v);
    void ResourceDownloadDone_Handler();
    void ResourceInitDone_Handler();
    void GameVersionNotSame_Handler(std::int32_t bytes);
    void AppVersionNotSame_Handler(const Value& v);
    void ResourceNotReach_Handler();
    void ResourceNotReachValue_Handler(float) { ResourceNotReach_Handler(); }
    void ServerMaintenance_Handler();
    void SpaceNotEnough_Handler(std::int32_t megabytes);
    void UpdateLoadingHint_Handler(const Value& v);
    void UpdateLoadingProgressText_Handler(const Value& v);
    void UpdateLoadingProgress_Handler(float value);
    void UpdateLoadingSubHint_Handler(const Value& v);
    void UpdateStart_Handler();
    void UpdateEnd_Handler();
    void ClientReady_Handler() {}

    void OnNetworkConfirm();
    void OnUpdateGo();
    void OnCloseNotes();
    void OnFirstSupportPage();
    void OnSecondSupportPage();
    void OnQuit();
    void OnCreateUI();

    void SetText(std::string_view path, const std::string& text);
    void Show(std::string_view path, bool on);
    void Bind(std::string_view path, void (ZqUILoadingView_PrefabSys::*fn)());
    void SetProgress(float p);
    void ShowProgress(float fraction);
    void OpenUrl(const std::string& url);
    GameObject* at(std::string_view path) const;

    struct Registered {
        std::int32_t id;
        EventNoneHandler none;
        EventIntHandler integer;
        EventFloatHandler number;
        EventObjectHandler object;
    };
    std::vector<Registered> handlers_;
    Ref<Image> progress_;
    Ref<Text> hint_, subHint_, percent_;
    Ref<GameObject> createPanel_;
};

} // namespace zq
