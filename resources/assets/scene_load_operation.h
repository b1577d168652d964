#pragma once
#include "platform/engine/routine.h"

#include <memory>
#include <string>

namespace zq {
class Scene;
}

namespace zq::ZqFw {

// The engine's scene load as an operation. The stand-in builds a scene
// inside the call, so the operation is done when it is handed out; scene is
// null when the name was not registered.
class SceneLoadOperation : public AsyncOperation {
public:
    Scene* scene = nullptr;

    // The engine's load of the scene by name, beside the open scenes when
    // additive, in their place otherwise.
    static std::shared_ptr<SceneLoadOperation> Start(const std::string& name, bool additive);
};

} // namespace zq::ZqFw
