#pragma once
#include <string>
#include <vector>

namespace zq {

// One sub-title of a dated entry and its paragraphs.
class ZqAnnouncementSubContent {
public:
    explicit ZqAnnouncementSubContent(std::string subTitle = {}) : subTitle(std::move(subTitle)) {}
    void AddContent(std::string text) { subContentList.push_back(std::move(text)); }

    std::string subTitle;
    std::vector<std::string> subContentList;
};

} // namespace zq
