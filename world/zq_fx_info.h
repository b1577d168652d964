#pragma once
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <string>

namespace zq {

class Transform;

// One effect instance as its users hold it: handed out at once by
// ZqFxMgr::CreateFx and filled when the template arrives. Callers may set
// transParent, offset, rotation, scale and sortingOrder directly and then
// apply them with DoSetParent(true) or DoSetOrderInLayer(). This form places,
// layers and orders an effect; speed, pause, highlight, fades, timers and
// pooling come with the effect manager's full form.
class ZqFxInfo {
public:
    enum ReleaseType { Destroy = 1, Recovery = 2 };

    // Seconds after load at which the effect releases itself; this form only
    // stores it.
    float autoReleaseDuration = -1;
    int releaseType = Destroy;
    Ref<Transform> transParent;
    // Local position under the parent, or the world position without one.
    Vector3 offset{};
    Quaternion rotation{};
    // Uniform scale; a negative one mirrors the x axis.
    float scale = 1;
    bool active = true;
    // Pending sorting order; -1 (or anything up to 0) for none.
    int sortingOrder = -1;
    // The instance's root; none while loading and after release.
    Ref<Transform> transRoot;
    std::string fxName;
    // Released while its template was still loading.
    bool markAsDestroyed = false;
    // The instance holds one count of its template (from its arrival until
    // its release), also when its object was destroyed elsewhere.
    bool holdsTemplate = false;

    // Stores the layer; when loaded, sets it on the root and every descendant.
    void SetLayer(int layer);
    // Applies the placement (see the implementation); without force only
    // once per load.
    void DoSetParent(bool force);
    // Puts a pending order above 0 on every renderer under the root, inactive
    // ones included, and clears it.
    void DoSetOrderInLayer();
    // Takes the instantiated root: names and shows it, places it, layers it
    // ("Default" while no layer is set) and applies the pending order.
    void OnLoadDone(Transform& root);
    // Back to a fresh record's state; the object is the caller's concern.
    void Reset();

    int layer() const { return layer_; }

private:
    int layer_ = 0;
    bool placed_ = false;
};

} // namespace zq
