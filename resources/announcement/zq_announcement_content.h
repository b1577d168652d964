#pragma once
#include "resources/announcement/zq_announcement_sub_content.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

// One dated entry of a tab: its date (kept, not shown), its heading and its sub-titles.
class ZqAnnouncementContent {
public:
    ZqAnnouncementContent(std::string date = {}, std::string dateTitle = {})
        : date(std::move(date)), dateTitle(std::move(dateTitle)) {}
    void AddContent(std::shared_ptr<ZqAnnouncementSubContent> subContent) {
        announcementSubContentList.push_back(std::move(subContent));
    }

    std::string date;
    std::string dateTitle;
    std::vector<std::shared_ptr<ZqAnnouncementSubContent>> announcementSubContentList;
};

} // namespace zq
