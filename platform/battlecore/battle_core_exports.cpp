// The module's entry points. None lets a C++ exception out: the client calls
// them through plain C function pointers.
#include "platform/battlecore/battle_core.h"
#include "platform/battlecore/battle_core_entry_points.h"
#include "platform/battlecore/lua/battle_core_lua.h"

#define ZQ_BATTLECORE_EXPORT extern "C" __attribute__((visibility("default")))

using zq::battlecore::BattleCore;

ZQ_BATTLECORE_EXPORT std::int32_t initFunc(lua_State* L) {
    if (!L) return -1;
    try {
        BattleCore::instance().onNewState();
    } catch (...) {
        return -1;
    }
    zq::battlecore::registerBattleCoreLua(L);
    return 0;
}

ZQ_BATTLECORE_EXPORT std::int32_t CFlushCImmePackBuffer(BattleRecordCallback callback) {
    BattleCore::instance().setImmediateCallback(callback);
    return 0;
}

ZQ_BATTLECORE_EXPORT const unsigned char* PopCPackBufferMac(std::int32_t* length) {
    try {
        return BattleCore::instance().pop(length);
    } catch (...) {
        if (length) *length = 0;
        return nullptr;
    }
}

// The four the client declares and never calls. The buffer comes without a
// length, so nothing can be read from it safely.
ZQ_BATTLECORE_EXPORT std::int32_t CFlushCsImmePackBuffer(const unsigned char*) { return 0; }
ZQ_BATTLECORE_EXPORT const unsigned char* PopCImmePackBuffer() { return nullptr; }
ZQ_BATTLECORE_EXPORT std::int32_t CFlushCImmeLog(BattleRecordCallback) { return 0; }
ZQ_BATTLECORE_EXPORT float getCXUSecTime() { return 0.0f; }
