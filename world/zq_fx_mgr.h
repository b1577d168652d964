#pragma once
#include "core/common/idle_expiry_pass.h"
#include "core/common/zq_singleton.h"
#include "world/zq_fx_info.h"

#include <functional>
#include <memory>
#include <string>

namespace zq {

// The effect manager, a plain single instance created on first use. This form
// makes effects from object templates of resource type FX (2) through the
// resource manager and destroys them on release; it pools nothing yet, so its
// idle-expiry pass has nothing to expire.
class ZqFxMgr : public IdleExpiryPass, public ZqSingleton<ZqFxMgr> {
public:
    using TextAction = std::function<void(const std::string&)>;
    using InfoAction = std::function<void(const std::shared_ptr<ZqFxInfo>&)>;
    static constexpr int kResTypeFx = 2;

    // A new record, returned at once; the template is instantiated (named
    // after the resource) when it arrives, which happens inside the call when
    // the template is already held or on the device and forceAsync is false.
    // Without a resource manager the record stays loading and notReady hears
    // of it.
    std::shared_ptr<ZqFxInfo> CreateFx(const std::string& resName, float autoReleaseDuration = -1,
                                       TextAction notReady = {}, InfoAction success = {},
                                       TextAction failure = {}, bool forceAsync = false);
    // Releases an effect: one still loading is marked (its template is given
    // back when it arrives and nothing is made); a made one is destroyed and
    // its template given back, once, also when its object was destroyed
    // elsewhere. Null does nothing.
    void DestroyFx(const std::shared_ptr<ZqFxInfo>& fxInfo, bool forceDestroy = false);
};

} // namespace zq
