#pragma once
#include "core/common/zq_singleton.h"
#include "platform/base/value.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace zq {

// Handles the two commands that do something: update the content now (code
// 3, event 9006) and run a Lua snippet (code 4, event 9007). Made on first
// use, which registers its handlers on the bus and on the command channel.
// Main thread only.
class ZqPrefabSysMsgController : public ZqSingleton<ZqPrefabSysMsgController> {
public:
    ~ZqPrefabSysMsgController();

    // Stores "catalog" under code 1002 of the data store and sends 9001. A
    // value that is not a JSON object, or a catalog that is not 1 to 64 of
    // [A-Za-z0-9._-], is one line and nothing else.
    void UpdateAddressableNow(const Value& jsondata);
    // Runs "code" as the body of a function in the current Lua host's state
    // and hands its result to the scripts' PREFAB_DATANOTICE; a snippet that
    // does not compile or raises is one line, and the client goes on.
    void RevLuaTable(const Value& jsondata);

    // The chunk a snippet runs as.
    static std::string WrapSnippet(std::string_view code);
    static bool IsCatalogVersion(std::string_view text);
    // The JSON object a command value carries: a boxed tree, or a text that
    // parses as one (the scripts' cjson.encode); none for anything else.
    static std::optional<nlohmann::json> ObjectOf(const Value& v);

private:
    friend class ZqSingleton<ZqPrefabSysMsgController>;
    ZqPrefabSysMsgController();
};

} // namespace zq
