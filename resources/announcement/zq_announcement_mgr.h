#pragma once
#include "core/common/component_instance.h"
#include "core/controller/zq_base_controller.h"
#include "platform/base/clock.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "resources/announcement/zq_announcement_info.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zq {

class GameObject;
class HttpClient;
class HttpOperation;
class Transform;

// The announcement board: for the client id and the game server the client
// was sent to, the CDN's announcement configuration file
// ("<cdn root>announcement/<client id>/config.json") chooses a block, whose
// tabs list dated content files; they become one model per language. The
// manager decides whether the board opens by itself after the start-up
// download (event 1182 with 1), opens and closes its window, and tells the
// loading screen and the scripts (1180 open now, 1184 the data may have
// changed, 1185 the in-game board may open). It lives from the start-up
// scene to the end of the run.
//
// A load is a chain of routines on this component, resumed once per frame:
// the configuration file (10 s of real time, once more under the channel's
// fallback id after a failure), the block, then each due content file (60 s
// each). One load runs at a time: a new one stops the running one and its
// request; a request that runs out of time is aborted. The CDN's JSON is
// outside input: a file, block or tab of the wrong shape ends or skips the
// load as a missing one does, a wrong-typed optional key counts as absent,
// a listed name with "/", "\\", ".." or a control character is skipped.
class ZqAnnouncementMgr : public ZqBaseController, public ComponentInstance<ZqAnnouncementMgr> {
public:
    const char* typeName() const override { return "ZqAnnouncementMgr"; }
    enum class DefaultChannelId : std::int32_t {
        HardCoreChannel = 32296,
        DomesticChannel = 31780,
        OverseasChannel = 24244,
    };
    static constexpr const char* kPanelTemplate = "Prefab/resource__ui_announcement_panel";
    static constexpr double kConfigSeconds = 10;
    static constexpr double kContentSeconds = 60;

    ZqAnnouncementMgr();
    ~ZqAnnouncementMgr() override;
    ZqAnnouncementMgr(const ZqAnnouncementMgr&) = delete;
    ZqAnnouncementMgr& operator=(const ZqAnnouncementMgr&) = delete;

    // The controller's steps.
    void PreInit() override;
    void PostInit() override;
    void RegisterEvent() override;
    void UnregisterEvent() override;

    // The operations the scripts reach.
    void SetCdnRootAddress(const std::optional<std::string>& address);
    void InitAnnouncementData(bool isLocal);
    Routine GetAnnouncementConfigContentData(bool isLocal);
    // Throws std::out_of_range when the current language has no model.
    std::shared_ptr<ZqAnnouncementInfo> GetAnnouncementInfo() const;
    std::string GetAnnouncementInfoJson() const;
    bool CheckIsAnnouncementActive() const { return isAnnouncementActive; }
    bool CheckIsDefaultOpen() const { return isDefaultOpen; }
    bool CheckHaveJsonData() const { return haveCdnJsonData; }
    bool CheckIsHidePopUp() const { return isHidePopUp; }
    bool CheckIsCloseInLoading() const { return isCloseInLoading; }
    void SetCloseInLoading(bool value) { isCloseInLoading = value; }
    bool CheckIsPopUp() const;
    bool CheckIsLogin() const;
    // False for a text that is not a whole number of Unix seconds (nothing stored).
    bool CheckIsPopUpTiming(const std::string& serverTimestamp);
    void CreateAnnouncement(Transform* transParent);
    void CreateInsideAnnouncement();
    void CreateAnnouncementImmediate(Transform* transParent);
    void DestroyAnnouncement();
    std::string GetCurrentLanguageCode() const;
    std::string GetAnnouncementText() const { return "公告"; }

    // The address of a file; nullopt without a CDN root.
    std::optional<std::string> GetAnnouncementFullUrlWithFileName(const std::string& fileName,
                                                                  std::int32_t clientIdInt) const;
    // Preference keys.
    static std::string PopUpKeyFor(const DateTime& day);
    static constexpr const char* kLanguageKey = "default_language_code";
    static constexpr const char* kLoginKey = "AnnouncementLogin";

    // State, in the board's order.
    std::optional<std::string> cdnAddress;
    nlohmann::json configJsonData;
    nlohmann::json announcementJsonData;
    bool isFinish = false;
    std::shared_ptr<HttpOperation> webRequest;
    std::string currentLanguageCode;
    std::map<std::string, std::shared_ptr<ZqAnnouncementInfo>> announcementInfoDictionary;
    bool isDefaultOpen = false;
    bool isAnnouncementActive = false;
    std::int32_t currentClientIdInt = 0;
    bool haveCdnJsonData = false;
    bool isCloseInLoading = false;
    Ref<GameObject> announcementPanel;
    Ref<Transform> announcementPanelParent;
    bool isCallByCreate = false, isCallByEvent = false, isCallByInsideCreate = false,
         isUpdateLanguage = false, isHidePopUp = false;
    std::optional<DateTime> newTopupTime, topupStartTime, topupEndTime;

    // What the last loads did, for the console and the tests.
    struct Report {
        std::string block;         // "online", "audit", "fangzhen"; "" until one is chosen
        int loads = 0;             // loads that reached their end (success, failure or "active" off)
        int tabs = 0, entries = 0; // of the last model built
        std::string decision;      // the last opening decision's log text, or why the board stayed shut
        std::string failure;       // why the last load ended early; "" when it did not
        int windows = 0;           // windows opened
    };
    const Report& report() const { return report_; }
    bool loading() const { return loading_; }
    HttpClient& http();

private:
    void UpdateAnnouncementData_Handler(std::int32_t isCall);
    void UpdateAnnouncementLanguage_Handler();
    void ChangeToDefaultClientIdInt();
    void CreateAnnouncementUI();
    Routine GetAnnouncementConfigFile(bool isFinal, bool isLocal);
    Routine GetAnnouncementContentJsonFile(bool isLocal);
    Routine WaitForWebRequest(std::string url, std::string* text);
    // Sends a GET and waits for it at most `limit` seconds of real time;
    // *ok false after a failure or the limit (the request then aborted).
    Routine fetch(std::string url, double limit, bool* ok, std::string* text);
    std::optional<std::string> readLocal(const std::string& fileName) const;
    void stopLoad();
    void endLoad(std::uint64_t id);
    void countLoad(std::uint64_t id);
    // Ends the load as a named failure does: isFinish, and the reason kept for the report.
    void fail(const char* why);
    void send(std::int32_t id);
    void info(const std::string& line);
    DateTime now() const;

    std::unique_ptr<HttpClient> http_;
    RoutineHandle load_;
    std::uint64_t loadId_ = 0;
    std::uint64_t countedId_ = 0;
    bool loading_ = false;
    Report report_;
};

} // namespace zq
