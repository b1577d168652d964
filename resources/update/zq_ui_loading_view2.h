#pragma once
#include "core/events/zq_event_handlers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "ui/zq_ui_base.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class Button;
class GameObject;
class Image;
class InputField;
class RawImage;
class Text;
class Transform;

// The loading screen of the start-up scene. The start-up chain never touches
// it: the chain's events become the hint, the bar with its percentage and the
// dialog panels, and the panels' buttons answer through the event bus or
// ZqUpdateMgrNew's class-wide fields. The controls are found by path under
// the component's own object (content/Resources/Loading/LoadingView2); a
// missing control leaves its part of the screen silent.
class ZqUILoadingView2 : public ZqUIBase {
public:
    const char* typeName() const override { return "ZqUILoadingView2"; }
    enum class UpdateType { RESOURCE_UPDATE = 0, APP_UPDATE = 1 };

    // What the screen asks of the announcement board, which lies above this
    // library; a build that has the board fills these. Left empty, the board
    // has no data and opens nothing.
    struct AnnouncementBoard {
        std::function<bool()> CheckHaveJsonData;
        std::function<std::string()> GetAnnouncementText;
        std::function<void(Transform* parent)> CreateAnnouncement;
        std::function<void(Transform* parent)> CreateAnnouncementImmediate;
        std::function<void()> DestroyAnnouncement;
    };
    // Set before the component is added (read at creation) or later.
    static AnnouncementBoard& Board();

    void awake() override;
    void update() override;

    UpdateType updateType = UpdateType::RESOURCE_UPDATE;
    Ref<GameObject> _privacyPanel, _secondConfirmPrivacyPanel;
    std::int32_t _singleRoundClickTimes = 0, _totalSuccessTimes = 0;
    float _lastClickTime = 0;
    float _touchX = 0, _touchY = 0;

    // The size text of a byte count and the percentage text of a fraction.
    static std::string SizeText(std::int64_t bytes);
    static std::string PercentText(float fraction);
    // The (done, total) pair of a download progress event: the chain's boxed
    // list of 64-bit counts or the scripts' list of boxed values.
    static bool CountsOf(const Value& v, std::int64_t& done, std::int64_t& total);
    // The text with every "{0}"-style placeholder what replaced by with.
    static void ReplaceAll(std::string& s, std::string_view what, const std::string& with);
    // The first line of the override file for the server name typed into the
    // switch; nullopt for a name with anything but letters, digits, "_" and "-".
    static std::optional<std::string> ServerConfigName(std::string_view serverName);
    // Whole-text comparison of the typed prefix with the code, with no early
    // exit on the first difference; an empty code never matches.
    static bool AccessCodeMatches(std::string_view typed, std::string_view code);

    // What the screen shows, read back from its controls (the console and tests).
    std::string hintText() const;
    std::string subHintText() const;
    std::string percentText() const;
    bool percentShown() const;
    float barValue() const;
    bool panelShown(std::string_view path) const;
    std::string textAt(std::string_view path) const;
    Button* buttonAt(std::string_view path) const;

protected:
    void RegisterEvent() override;
    void UnregisterEvent() override;

private:
    // Handlers, in registration order.
    void LoadingStart_Handler();
    void ResourceDecompressStart_Handler(std::int32_t count);
    void ResourceDecompressZip_Handler() {}
    void ResourceDecompressDone_Handler() {}
    void ResourceStartDownLoad_Handler(std::int32_t total);
    void ResourceDownLoadFile_Handler(const Value& v);
    void ResourceCurrentDownLoadFile_Handler(const Value& v);
    void ResourceDownloadDone_Handler();
    void ResourceInitDone_Handler();
    void ShowDownloadSize_Handler(std::int32_t bytes);
    void AppVersionNotSame_Handler(const Value& v);
    void AppCanUpdate_Handler(const Value& v);
    void ResourceNotReach_Handler(float seconds);
    void ServerMaintenance_Handler();
    void SpaceNotEnough_Handler(std::int32_t megabytes);
    void UpdateLoadingHint_Handler(const Value& v);
    void UpdateLoadingProgressText_Handler(const Value& v);
    void UpdateLoadingProgress_Handler(float value);
    void UpdateLoadingSubHint_Handler(const Value& v);
    void ShowPrivacy_Handler();
    void PrivacyAgree_Handler();
    void RefusePrivacyFirstTime_Handler();
    void RefusePrivacySecondTime_Handler();
    void ShowAnnouncement_Handler();
    void ShowAnnouncementBtn_Handler();
    void HideAnnouncement_Handler();
    void LBPreUpdateSuccess_Handler();
    void GetClientSuccess_Handler();

    // Buttons.
    void OnClickBtnAnnouncementHandler();
    void OnBreakLineReconnectionHandle();
    void OnClickServiceBtnHandler();
    void OnUpdateVersion();
    void FBBtnClick();
    void DCBtnClick();
    void JumpBtnClick();
    void CheckAnnouncementBtnClick();
    void CloseNewVersionPanel();
    void OpenAgeNotifyPanel();
    void CloseAgeNotifyPanel();
    void ConfirmDownload();
    void WhitePanelConfirmBtnClick();
    void QuitGameBtnClick();

    bool VersionGate(const char* name) const;
    void SetText(std::string_view path, const std::string& text);
    void Show(std::string_view path, bool on);
    void Bind(std::string_view path, void (ZqUILoadingView2::*fn)());
    void SetProgress(float p);
    void OpenUrl(const std::string& url);
    Ref<GameObject> MakeConsentPanel(const char* resource, bool first);
    GameObject* at(std::string_view path) const;
    Transform* parentOfRoot() const;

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
};

} // namespace zq
