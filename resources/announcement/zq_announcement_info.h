#pragma once
#include "resources/announcement/zq_announcement_data.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

// The board's model for one language: its title, the text beside the
// window's toggle and the tabs. The records are shared: a window keeps the
// tab it shows while a later load refills the list.
class ZqAnnouncementInfo {
public:
    ZqAnnouncementInfo(std::string mainTitle = {}, std::string tips = {})
        : mainTitle(std::move(mainTitle)), tips(std::move(tips)) {}
    void AddContent(std::shared_ptr<ZqAnnouncementData> data) {
        announcementDataList.push_back(std::move(data));
    }

    // {"mainTitle", "tips", "announcementDataList": [{"type", "title",
    // "description", "announcementContentList": [{"date", "dateTitle",
    // "announcementSubContentList": [{"subTitle", "subContentList": [...]}]}]}]},
    // keys in that order.
    std::string ToJson() const;

    std::string mainTitle;
    std::string tips;
    std::vector<std::shared_ptr<ZqAnnouncementData>> announcementDataList;
};

} // namespace zq
