#include "platform/lua/lua_bind.h"
#include "resources/announcement/lua/announcement_lua_classes.h"
#include "resources/announcement/zq_announcement_info.h"

namespace zq {

// The records cross by reference: a list read from Lua is a table of the
// records themselves, so a script that changes one changes the model.
void bindZqAnnouncementRecords(lua::LuaState& state) {
    using namespace lua;
    using S = ZqAnnouncementSubContent;
    ClassBuilder<S>(state, "ZqAnnouncementSubContent")
        .constructor<std::string>()
        .field("subTitle", &S::subTitle)
        .field("subContentList", &S::subContentList)
        .method("AddContent", [](S& s, std::string text) { s.AddContent(std::move(text)); });
    using C = ZqAnnouncementContent;
    ClassBuilder<C>(state, "ZqAnnouncementContent")
        .constructor<std::string, std::string>()
        .field("date", &C::date)
        .field("dateTitle", &C::dateTitle)
        .field("announcementSubContentList", &C::announcementSubContentList)
        .method("AddContent", [](C& c, std::shared_ptr<S> s) { c.AddContent(std::move(s)); });
    using D = ZqAnnouncementData;
    ClassBuilder<D>(state, "ZqAnnouncementData")
        .constructor<std::string, std::string, std::string>()
        .field("type", &D::type)
        .field("title", &D::title)
        .field("description", &D::description)
        .field("announcementContentList", &D::announcementContentList)
        .method("AddContent", [](D& d, std::shared_ptr<C> c) { d.AddContent(std::move(c)); });
    using I = ZqAnnouncementInfo;
    ClassBuilder<I>(state, "ZqAnnouncementInfo")
        .constructor<std::string, std::string>()
        .field("mainTitle", &I::mainTitle)
        .field("tips", &I::tips)
        .field("announcementDataList", &I::announcementDataList)
        .method("AddContent", [](I& i, std::shared_ptr<D> d) { i.AddContent(std::move(d)); });
}

} // namespace zq
