#pragma once
#include "chat/client/extend_hook.h"
#include "chat/client/util/c_util.h"

#include <cstdint>
#include <string>

namespace zq::parlo {

// The small JSON text of a common UI event the chat views hand the host:
// {"type":1,"jsonParam":"10086"}.
struct UIEventParam {
    std::int32_t type = 0;
    std::string jsonParam;
    ZQ_JSON_RECORD(UIEventParam, type, jsonParam)

    static std::string Json(ExtendHook::UIEventType t, std::string param) {
        UIEventParam p;
        p.type = static_cast<std::int32_t>(t);
        p.jsonParam = std::move(param);
        return CUtil::ObjectToJson(p);
    }
};

} // namespace zq::parlo
