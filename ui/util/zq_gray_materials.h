#pragma once
#include "core/common/zq_singleton.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class Material;

// The gray materials of the UI helpers, each loaded once for the run and then
// held: a widget tree may turn gray many times a second, and a load with its
// count on every call would pile up holds nobody gives back. Requests made
// while the load runs wait for it; a failed load answers nobody (the widgets
// stay as they are) and the next request tries again.
class ZqGrayMaterials : public ZqSingleton<ZqGrayMaterials> {
public:
    using Ready = std::function<void(const std::shared_ptr<Material>&)>;
    // Starts one load of an address: ready with the material, or fail.
    using Loader = std::function<void(const std::string& address, Ready ready, std::function<void()> fail)>;

    // The content layer's loader unless one is set (tests).
    void SetLoader(Loader loader) { loader_ = std::move(loader); }
    // The material of the address: at once when held, else when it arrives.
    void Get(const std::string& address, Ready ready);
    // Whether m is one of the held materials (shared by every widget using it).
    bool IsHeld(const Material* m) const;

private:
    friend class ZqSingleton<ZqGrayMaterials>;
    ZqGrayMaterials() = default;
    struct Entry {
        std::shared_ptr<Material> material;
        std::vector<Ready> waiting;
        bool loading = false;
    };
    std::map<std::string, Entry> entries_;
    Loader loader_;
};

} // namespace zq
