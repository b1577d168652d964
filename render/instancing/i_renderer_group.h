#pragma once
#include "platform/engine/math.h"

#include <memory>
#include <span>
#include <string>

namespace zq {
class Camera;
}

namespace zq::EasyGPUInstancing {

// What the asset drives a group of live instances through, once per camera pass.
class IRendererGroup : public std::enable_shared_from_this<IRendererGroup> {
public:
    virtual ~IRendererGroup() = default;
    virtual int ArrayLength() const = 0;
    // Live instances.
    virtual int DataCount() const = 0;
    // Instances found visible by the last culling refresh.
    virtual int VisibleCount() const = 0;
    // The visible instances' matrices, packed from index 0.
    virtual std::span<const Matrix4x4> LocalToWorldMatrix() const = 0;
    virtual bool IsFull() const = 0;
    virtual void LateUpdate(float timeElapsed) = 0;
    virtual void RefreshCullingState(Camera* camera) = 0;
    virtual void SyncArrays() = 0;
    virtual std::string Description() const = 0;
};

} // namespace zq::EasyGPUInstancing
