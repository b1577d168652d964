/*
 * Lets scripts read, build and change the four nested record types of the board's model. Each type
 * gets a constructor, its fields and an AddContent that appends a child of the next level down:
 * info holds tabs, tabs hold entries, entries hold sub-contents, and those hold lines of text.
 */
#include "platform/lua/lua_bind.h"
#include "resources/announcement/lua/announcement_lua_classes.h"
#include "resources/announcement/zq_announcement_info.h"

namespace zq {

// The records cross by reference: a list read from Lua is a table of the
// records themselves, so a script that changes one changes the model.
void bindZqAnnouncementRecords(lua::LuaState& state) {
    using namespace lua;
    using S = ZqAnnouncementSubContent;
    // The innermost level: its children are plain strings, so AddContent takes text and not a
    // record.
    ClassBuilder<S>(state, "ZqAnnouncementSubContent")
        .constructor<std::string>()
        .field<&S::subTitle>("subTitle")
        .field<&S::subContentList>("subContentList")
        .method("AddContent", [](S& s, std::string text) { s.AddContent(std::move(text)); });
    using C = ZqAnnouncementContent;
    // Children pass as shared pointers, so a record made in Lua can live on in the model.
    ClassBuilder<C>(state, "ZqAnnouncementContent")
        .constructor<std::string, std::string>()
        .field<&C::date>("date")
        .field<&C::dateTitle>("dateTitle")
        .field<&C::announcementSubContentList>("announcementSubContentList")
        .method("AddContent", [](C& c, std::shared_ptr<S> s) { c.AddContent(std::move(s)); });
    using D = ZqAnnouncementData;
    // Takes three texts; its children are the entries bound just above.
    ClassBuilder<D>(state, "ZqAnnouncementData")
        .constructor<std::string, std::string, std::string>()
        .field<&D::type>("type")
        .field<&D::title>("title")
        .field<&D::description>("description")
        .field<&D::announcementContentList>("announcementContentList")
        .method("AddContent", [](D& d, std::shared_ptr<C> c) { d.AddContent(std::move(c)); });
    using I = ZqAnnouncementInfo;
    // The top of the tree, whose children are the tabs.
    ClassBuilder<I>(state, "ZqAnnouncementInfo")
        .constructor<std::string, std::string>()
        .field<&I::mainTitle>("mainTitle")
        .field<&I::tips>("tips")
        .field<&I::announcementDataList>("announcementDataList")
        .method("AddContent", [](I& i, std::shared_ptr<D> d) { i.AddContent(std::move(d)); });
}

} // namespace zq
