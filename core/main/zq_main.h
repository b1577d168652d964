#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/settings.h"

#include <cstdint>

namespace zq {

class ZqResMgr;
class ZqUIMgr;
class ZqSoundMgr;
class ZqSceneMgr;
class ZqCacheMgr;
class ZqCoroutineManager;
class LuaManager;

// The entry component on the game scene's root object "main": its start adds
// or fetches every manager in one fixed order; its update drives the event
// bus, the game-server delivery and, every fifth frame, the pools' idle expiry.
class ZqMain : public Component {
public:
    const char* typeName() const override { return "ZqMain"; }

    void start() override;
    void update() override;
    void onApplicationFocus(bool focus) override;
    void onDestroy() override;

    // Waits 0.1 s of game time, then sets the screen orientation.
    Routine ChangeOrientation(ScreenOrientation orientation);

    std::int32_t frameCount() const { return frameCount_; }

private:
    // Kept for reference; nothing reads them again.
    Ref<ZqResMgr> resMgr_;
    Ref<ZqUIMgr> uiMgr_;
    Ref<ZqSoundMgr> soundMgr_;
    Ref<ZqSceneMgr> sceneMgr_;
    Ref<ZqCacheMgr> cacheMgr_;
    Ref<ZqCoroutineManager> coroutineMgr_;
    Ref<LuaManager> luaMgr_;
    // The plain single instances the update drives. They are re-read from
    // their classes on every use, because the scripts (and tests) may replace
    // an instance while this component lives.
    bool eventMgr_ = false;
    bool tcpMgr_ = false;
    bool fxMgr_ = false;
    bool actorMgr_ = false;
    bool prefabMgr_ = false;
    std::int32_t frameCount_ = 0;
};

} // namespace zq
