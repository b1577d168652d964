#include "sdk/callback_helper.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace zq::PXSDK {

CallbackHelper& CallbackHelper::Create(Callback callback, bool dontDestroyOnReceived) {
    auto& obj = GameObject::create(kObjectName);
    auto& helper = obj.addComponent<CallbackHelper>();
    helper.callback_ = std::move(callback);
    helper.dontDestroyOnReceived_ = dontDestroyOnReceived;
    return helper;
}

void CallbackHelper::awake() { Engine::current().scenes().dontDestroyOnLoad(gameObject()); }

void CallbackHelper::update() {
    auto answer = state_->take();
    if (!answer) return;
    // The object goes whether or not the callback throws; the exception then
    // reaches the engine's report.
    struct Finish {
        CallbackHelper& self;
        ~Finish() {
            if (self.dontDestroyOnReceived_ || self.destroyed()) return;
            // Answers from now on are dropped, also before the object goes.
            self.state_->markGone();
            destroy(self.gameObject());
        }
    } finish{*this};
    if (callback_) callback_(answer->first, answer->second);
}

void CallbackHelper::onDestroy() { state_->markGone(); }

} // namespace zq::PXSDK
