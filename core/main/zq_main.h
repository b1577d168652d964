#pragma once
#include "core/main/zq_main_step.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/settings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace zq {

class ZqResMgr;
class ZqUIMgr;
class TweenManager;
class ZqSoundMgr;
class ZqSceneMgr;
class ZqCacheMgr;
class ZqCoroutineManager;
class LuaManager;

// The entry component on the game scene's root object "main": its start runs
// a table of named steps (engine settings, then every manager added or
// fetched in one fixed order); its update drives the event bus, the
// game-server delivery and, every fifth frame, the pools' idle expiry.
class ZqMain : public Component {
public:
    const char* typeName() const override { return "ZqMain"; }

    // The client's start order. Another client (the preview client) runs the
    // same table with some steps replaced, through replaceStep before the start.
    static std::vector<ZqMainStep> DefaultSteps();
    const std::vector<ZqMainStep>& steps() const { return steps_; }
    // Swaps the action of the step of that name, keeping its place (an empty
    // function leaves the step out); false, nothing changed, when no step has
    // that name.
    bool replaceStep(std::string_view name, std::function<bool(ZqMain&)> run);
    // Puts a step of its own right after the step named after; false, nothing
    // changed, when no step has that name or one already has the new name.
    bool addStepAfter(std::string_view after, ZqMainStep step);

    void start() override;
    void update() override;
    void onApplicationFocus(bool focus) override;
    void onDestroy() override;

    // Waits 0.1 s of game time, then sets the screen orientation.
    Routine ChangeOrientation(ScreenOrientation orientation);

    std::int32_t frameCount() const { return frameCount_; }

protected:
    // The parts of the frame another entry runs in its own order: the bus's
    // timer events, and the pools' idle expiry (effects, actors, template
    // instances, each only once its step made it).
    void UpdateEventBus();
    void RunIdleExpiry();

    // The tweens of the windows (made with the window manager's step).
    TweenManager* tweens() const { return tweens_.get(); }

private:
    std::shared_ptr<TweenManager> tweens_;
    std::vector<ZqMainStep> steps_ = DefaultSteps();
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
