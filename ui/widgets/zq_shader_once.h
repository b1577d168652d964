#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <functional>
#include <memory>
#include <string>

namespace zq {

class Material;
class Shader;

// The widgets' shader loads: each address is asked of the asset layer once
// a run and its one hold is kept, so components that wake again and again
// share the shader instead of stacking holds. A ready callback runs only
// while its component lives; one that is gone when the shader arrives is
// dropped. A failed load is forgotten, so a later request asks again.
class ZqShaderOnce {
public:
    using Ready = std::function<void(const std::shared_ptr<Shader>&)>;
    ZqShaderOnce() = delete;
    // Runs `ready` at once when the shader has arrived, else on its arrival.
    static void Load(const std::string& address, Component& owner, Ready ready);
    // For a component whose material may come from its template: with one
    // in `slot`, init() at once; else, once the shader has arrived, a new
    // material of it goes into `slot` and init() runs.
    static void MaterialOr(const std::string& address, Component& owner, std::shared_ptr<Material>& slot,
                           std::function<void()> init);
    // Addresses asked of the asset layer since the last reset.
    static int requests();
};

} // namespace zq
