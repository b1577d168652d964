/*
 * Binds a download handle for the scripts as properties computed from the C++ object at each read,
 * so a script that keeps the handle sees bytes and status move on.
 */
#include "platform/content/lua/content_lua.h"

#include "platform/content/download_operation.h"
#include "platform/lua/lua_bind.h"

#include <string>

namespace zq {

namespace {

std::string statusName(content::OperationStatus s) {
    switch (s) {
    case content::OperationStatus::Succeeded:
        return "Succeeded";
    case content::OperationStatus::Failed:
        return "Failed";
    case content::OperationStatus::None:
        break;
    }
    // Reached for None and for a value outside the enumeration, so a script gets a text in either
    // case.
    return "None";
}

} // namespace

void registerContentLua(lua::LuaState& state) {
    using D = content::DownloadOperation;
    lua::ClassBuilder<D>(state, "DownloadOperation")
        .base<AsyncOperation>()
        .property("downloadedBytes", [](const D& d) { return d.downloadedBytes; })
        .property("totalBytes", [](const D& d) { return d.totalBytes; })
        .property<&D::percent>("percent")
        .property("status", [](const D& d) { return statusName(d.status()); })
        .property<&D::released>("released");
}

} // namespace zq
