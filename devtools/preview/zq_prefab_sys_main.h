#pragma once
#include "core/main/zq_main.h"
#include "platform/engine/ref.h"

#include <cstdint>

namespace zq {

class ZqPrefabSysUpdateMgr;

// The preview client's entry component on the root of the preview scene. Its
// start is the client's table of steps with the preview's differences: a
// first log line, the orientation set at once, the command channel where the
// game-server connection was, the preview Lua host, and at the end the
// command controller, the data store and its three event handlers. Each
// frame: the bus's timer events, one queued command, and on the 1st, 6th,
// 11th, ... frame the pools' idle expiry.
//
// A content update runs on a ZqPrefabSysUpdateMgr from event 9001 to 9002:
// 9001 while one runs destroys it first, so one runs at a time; 9002 destroys
// it at the end of the frame, so that 9004, sent right after, still goes out.
class ZqPrefabSysMain : public ZqMain {
public:
    ZqPrefabSysMain();
    const char* typeName() const override { return "ZqPrefabSysMain"; }

    void update() override;
    void onDestroy() override;

    // The event handlers (registered without a value at the end of the start).
    void UpdateAddressable();
    void EndUpdateAddressable();
    void ClientReady() {}

    ZqPrefabSysUpdateMgr* prefabUpdateMgr() const;
    std::int32_t frameCount() const { return frameCount_; }
    bool registered() const { return registered_; }

private:
    void RegistEvent();
    void UnregistEvent();

    Ref<ZqPrefabSysUpdateMgr> prefabUpdateMgr_;
    bool udpMgr_ = false;
    bool registered_ = false;
    std::int32_t frameCount_ = 0;
};

// The battle editor's entry: the same component under a name of its own, so
// that the battle editor scene carries an entry of its own.
class ZqBattleEditSysMain : public ZqPrefabSysMain {
public:
    const char* typeName() const override { return "ZqBattleEditSysMain"; }
};

} // namespace zq
