#pragma once
#include "platform/base/delegate.h"
#include "platform/base/value.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zq {

class ZqFxBehaviour;
class ZqFxInfo;
class ZqSequence;

using ZqFxInfoPtr = std::shared_ptr<ZqFxInfo>;
using FxLoadFinishDelegate = Delegate<void(ZqFxInfoPtr loader, Value param)>;

// One effect instance handed out by ZqFxMgr at once, before its template
// has loaded: every setting made on it is stored and applied when the
// instance exists. It knows whether it holds its template in the resource
// manager, so that every path out of it (release, expiry, an object
// destroyed elsewhere, a failed or cancelled load) gives that hold back once.
class ZqFxInfo : public std::enable_shared_from_this<ZqFxInfo> {
public:
    // The release types: Destroy destroys and unloads, Recovery parks.
    static constexpr std::int32_t kDestroy = 1, kRecovery = 2;
    static constexpr const char* KEY_LOGIC_CONTROL_ALPHA = "_LogicControlAlpha";
    static constexpr int kHighlightOn = 3, kHighlightOff = 5;

    float autoReleaseDuration = -1;
    std::int32_t releaseType = kDestroy;
    Ref<Transform> transParent;
    Vector3 offset{};
    Quaternion rotation{};
    float scale = 1;
    bool active = true;
    FxLoadFinishDelegate _loadFinishCallback;
    Value _callbackParam;
    bool _hasDoCallback = false;
    bool _hasDoSetParent = false;
    int sortingOrder = -1;
    Ref<Transform> transRoot;
    std::string fxName;
    float lifeTime = 0;
    bool markAsDestroyed = false;
    // A load for it is under way (or failed, which leaves it loading).
    bool loading = false;
    std::shared_ptr<ZqSequence> _fxSequence;
    int _layer = 0;
    Ref<ZqFxBehaviour> fxBehaviour;
    int highlightState = 0;
    float playSpeed = 1;
    // What the battle's views last asked of the effect, for tests and tools:
    // paused by Pause (until Continue), and the seconds of the fade under way
    // (-1 for none; a clear or a return to the pool ends it).
    bool paused = false;
    float fadeSeconds = -1;

    void SetParent(Transform* parent, Vector3 off, Quaternion rot, float scale);
    void SetParentById(std::uint32_t virId, std::int32_t type, Vector3 off, Quaternion rot, float scale);
    void RegisterTRootToGameObj(std::uint32_t virId);
    void SetLayer(int layer);
    void SetOrderInLayer(int order);
    void SetActive(bool active);
    void SetCallback(FxLoadFinishDelegate callback, Value param);
    void SetPlaySpeed(float speed);
    void Pause();
    void Continue();
    void SetHighlight(bool show);
    void DoAlphaChange(float useTime);
    void ClearTweenAction();
    void RecoveryAlphaControl();
    void Init(const std::string& name, float autoRelease, std::int32_t type);
    void OnLoadDone(Transform* root);
    void Recovery(float recoveryTime);
    void DoSetParent(bool force);
    void DoSetOrderInLayer();
    void DoSetHighlight();
    void DoFinishCallback();

    bool hasObject() const { return static_cast<bool>(transRoot); }
    // The name whose template this record holds, empty when it holds none.
    const std::string& heldTemplate() const { return held_; }
    void holdTemplate(const std::string& name) { held_ = name; }
    // Gives the held template back (once); true when there was one.
    bool releaseTemplate();

private:
    void setAlpha(float alpha);
    std::string held_;
};

} // namespace zq
