/*
 * Exposes the announcement manager to the scripts. Calls made on the Lua object go straight to the
 * C++ manager: plain operations are bound by member pointer, and small lambdas adapt the others,
 * for example where an argument is optional or a result has to be dropped. Scripts reach the
 * manager through Instance, since no constructor is bound.
 */
#include "core/controller/zq_base_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "resources/announcement/lua/announcement_lua_classes.h"
#include "resources/announcement/zq_announcement_mgr.h"

namespace zq {

// Names ZqBaseController as the base, so that class has to be known to the state before this runs.
void bindZqAnnouncementMgr(lua::LuaState& state) {
    using namespace lua;
    using M = ZqAnnouncementMgr;
    // The optional address lets a script pass nil to clear the CDN root. The lambda for
    // GetAnnouncementConfigContentData starts the routine and returns nothing, so a script cannot
    // wait on it and sees only its effects. announcementPanel is given a getter alone.
    ClassBuilder<M>(state, "ZqAnnouncementMgr")
        .base<ZqBaseController>()
        .staticProperty("Instance", [] { return M::Instance(); })
        .method("SetCdnRootAddress",
                [](M& m, std::optional<std::string> address) { m.SetCdnRootAddress(address); })
        .method<&M::InitAnnouncementData>("InitAnnouncementData")
        // The scripts hold no routine values: the block's step runs on the manager.
        .method("GetAnnouncementConfigContentData",
                [](M& m, bool isLocal) { m.startRoutine(m.GetAnnouncementConfigContentData(isLocal)); })
        .method("GetAnnouncementInfo", [](M& m) { return m.GetAnnouncementInfo(); })
        .method<&M::GetAnnouncementInfoJson>("GetAnnouncementInfoJson")
        .method<&M::CheckIsAnnouncementActive>("CheckIsAnnouncementActive")
        .method<&M::CheckIsDefaultOpen>("CheckIsDefaultOpen")
        .method<&M::CheckHaveJsonData>("CheckHaveJsonData")
        .method<&M::CheckIsHidePopUp>("CheckIsHidePopUp")
        .method<&M::CheckIsCloseInLoading>("CheckIsCloseInLoading")
        .method<&M::SetCloseInLoading>("SetCloseInLoading")
        .method<&M::CheckIsPopUp>("CheckIsPopUp")
        .method<&M::CheckIsLogin>("CheckIsLogin")
        .method("CheckIsPopUpTiming",
                [](M& m, std::string serverTimestamp) { return m.CheckIsPopUpTiming(serverTimestamp); })
        .method("CreateAnnouncement", [](M& m, Transform* parent) { m.CreateAnnouncement(parent); })
        .method<&M::CreateInsideAnnouncement>("CreateInsideAnnouncement")
        .method("CreateAnnouncementImmediate",
                [](M& m, Transform* parent) { m.CreateAnnouncementImmediate(parent); })
        .method<&M::DestroyAnnouncement>("DestroyAnnouncement")
        .method<&M::GetCurrentLanguageCode>("GetCurrentLanguageCode")
        .method<&M::GetAnnouncementText>("GetAnnouncementText")
        // The window the board has open, or nil.
        .property("announcementPanel", [](M& m) { return m.announcementPanel.get(); });
}

} // namespace zq
