/*
 * Writes the board model as one line of JSON, walking tabs, entries and sub-titles from the
 * outside in.
 */
#include "resources/announcement/zq_announcement_info.h"

#include <nlohmann/json.hpp>

namespace zq {

std::string ZqAnnouncementInfo::ToJson() const {
    using J = nlohmann::ordered_json;
    // Made an array explicitly, so a board without tabs gives [] and not null.
    J tabs = J::array();
    for (const auto& d : announcementDataList) {
        // Null pointers are skipped at each level, so an array can be shorter than its list.
        if (!d) continue;
        J entries = J::array();
        for (const auto& c : d->announcementContentList) {
            if (!c) continue;
            J subs = J::array();
            for (const auto& s : c->announcementSubContentList)
                if (s) subs.push_back(J{{"subTitle", s->subTitle}, {"subContentList", s->subContentList}});
            entries.push_back(
                J{{"date", c->date}, {"dateTitle", c->dateTitle}, {"announcementSubContentList", subs}});
        }
        tabs.push_back(J{{"type", d->type},
                         {"title", d->title},
                         {"description", d->description},
                         {"announcementContentList", entries}});
    }
    // The ordered type keeps keys in the order written here instead of sorting them.
    J root{{"mainTitle", mainTitle}, {"tips", tips}, {"announcementDataList", tabs}};
    // Texts from the CDN are not checked for UTF-8 when read; a bad byte is replaced here.
    return root.dump(-1, ' ', false, J::error_handler_t::replace);
}

} // namespace zq
