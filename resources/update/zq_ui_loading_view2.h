#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "resources/update/zq_ui_loading_view_base.h"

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
class ZqUILoadingView2 : public ZqUILoadingViewBase {
public:
    const char* typeName() const override { return "ZqUILoadingView2"; }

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

    Ref<GameObject> _privacyPanel, _secondConfirmPrivacyPanel;
    std::int32_t _singleRoundClickTimes = 0, _totalSuccessTimes = 0;
    float _lastClickTime = 0;
    float _touchX = 0, _touchY = 0;

    // The first line of the override file for the server name typed into the
    // switch; nullopt for a name with anything but letters, digits, "_" and "-".
    static std::optional<std::string> ServerConfigName(std::string_view serverName);
    // Whole-text comparison of the typed prefix with the code, with no early
    // exit on the first difference; an empty code never matches.
    static bool AccessCodeMatches(std::string_view typed, std::string_view code);

protected:
    void RegisterEvent() override;
    void UnregisterEvent() override;

private:
    const HintInfo& DownloadHints() const override;
    const char* ScreenName() const override { return "ZqUILoadingView2"; }

    // Handlers of its own, in registration order (the shared ones are the base's).
    void ShowDownloadSize_Handler(std::int32_t bytes);
    void AppVersionNotSame_Handler(const Value& v);
    void AppCanUpdate_Handler(const Value& v);
    void ResourceNotReach_Handler(float seconds);
    void ServerMaintenance_Handler();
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
    Ref<GameObject> MakeConsentPanel(const char* resource, bool first);
    Transform* parentOfRoot() const;
};

} // namespace zq
