#pragma once
#include "platform/engine/component.h"
#include "sdk/callback_shared_state.h"

#include <functional>
#include <memory>
#include <string>

namespace zq::PXSDK {

// One pending SDK answer: a component on its own scene object
// "PXSDK - CallbackHelper" that hands the answer a Java thread stored to its
// callback on the main thread, in its next frame update, and then removes its
// object (unless kept for answers that come more than once).
class CallbackHelper : public Component {
public:
    using Callback = std::function<void(int code, const std::string& text)>;
    static constexpr const char* kObjectName = "PXSDK - CallbackHelper";

    static CallbackHelper& Create(Callback callback, bool dontDestroyOnReceived);

    const char* typeName() const override { return "CallbackHelper"; }
    void awake() override;
    void update() override;
    void onDestroy() override;

    // Any thread: stores an answer for the next frame update.
    void OnResultReceived(int code, std::string text) { state_->store(code, std::move(text)); }
    const std::shared_ptr<CallbackSharedState>& sharedState() const { return state_; }
    bool dontDestroyOnReceived() const { return dontDestroyOnReceived_; }
    bool resultReceived() const { return state_->waiting(); }

private:
    Callback callback_;
    bool dontDestroyOnReceived_ = false;
    std::shared_ptr<CallbackSharedState> state_ = std::make_shared<CallbackSharedState>();
};

} // namespace zq::PXSDK
