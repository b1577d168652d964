/*
 * Installs lambdas that look up the announcement manager afresh on each call instead of capturing
 * a pointer, so they can be set before a manager exists and never hold on to one that has gone.
 * The loading view pulls text, state and panels through its static hook table, while the update
 * chain pushes its CDN address the other way through a sink.
 */
#include "app/announcement_board.h"

#include "resources/announcement/zq_announcement_mgr.h"
#include "resources/update/zq_ui_loading_view2.h"
#include "resources/update/zq_update_mgr_new.h"

namespace zq::app {

void connectAnnouncementBoard() {
    auto& b = ZqUILoadingView2::Board();
    b.CheckHaveJsonData = [] {
        ZqAnnouncementMgr* m = ZqAnnouncementMgr::Instance();
        return m && m->CheckHaveJsonData();
    };
    b.GetAnnouncementText = [] {
        ZqAnnouncementMgr* m = ZqAnnouncementMgr::Instance();
        // Without a manager the caller still gets a readable label, not an empty string.
        return m ? m->GetAnnouncementText() : std::string("公告");
    };
    b.CreateAnnouncement = [](Transform* parent) {
        if (ZqAnnouncementMgr* m = ZqAnnouncementMgr::Instance()) m->CreateAnnouncement(parent);
    };
    b.CreateAnnouncementImmediate = [](Transform* parent) {
        if (ZqAnnouncementMgr* m = ZqAnnouncementMgr::Instance()) m->CreateAnnouncementImmediate(parent);
    };
    b.DestroyAnnouncement = [] {
        if (ZqAnnouncementMgr* m = ZqAnnouncementMgr::Instance()) m->DestroyAnnouncement();
    };
}

void connectAnnouncementBoard(ZqUpdateMgrNew& chain) {
    chain.SetCdnRootAddressSink([](const std::string& address) {
        if (ZqAnnouncementMgr* m = ZqAnnouncementMgr::Instance()) m->SetCdnRootAddress(address);
    });
}

} // namespace zq::app
