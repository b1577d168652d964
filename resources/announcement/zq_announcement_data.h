/*
 * Plain data for one tab: its texts and its entries in the order added, held by shared pointer; a
 * null entry is stored as it is, so readers of the list must check.
 */
#pragma once
#include "resources/announcement/zq_announcement_content.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

// One tab of the board.
class ZqAnnouncementData {
public:
    ZqAnnouncementData(std::string type = {}, std::string title = {}, std::string description = {})
        : type(std::move(type)), title(std::move(title)), description(std::move(description)) {}
    void AddContent(std::shared_ptr<ZqAnnouncementContent> content) {
        announcementContentList.push_back(std::move(content));
    }

    std::string type;
    std::string title;
    std::string description;
    std::vector<std::shared_ptr<ZqAnnouncementContent>> announcementContentList;
};

} // namespace zq
